// The engine rendered without a device: notes, the drum kit, instrument
// changes and clips, sample by sample, with the machine's GM SoundFont.
#include "platform/audio/OfflineRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using audio::OfflineRenderer;
using audio::Output;

constexpr int kBlock = 64;         // FluidSynth starts events on these boundaries
constexpr float kAudible = 1e-4f;  // about -80 dB

// `to` must not exceed s.size(); an empty span gives 0.
float rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? float(std::sqrt(sum / double(to - from))) : 0.f;
}

// Relative distance of two renderings of the same span: 0 when equal.
float distance(const std::vector<float>& a, const std::vector<float>& b, std::size_t from, std::size_t to) {
    // The squared difference is set against the energy of both signals together, so one silent
    // side gives 1 and a signal against its own negative gives the square root of 2.
    double diff = 0, size = 0;
    for (std::size_t i = from; i < to; ++i) {
        diff += double(a[i] - b[i]) * (a[i] - b[i]);
        size += double(a[i]) * a[i] + double(b[i]) * b[i];
    }
    // Two silent spans count as equal, so a check for a large distance also fails when nothing
    // sounded.
    return size > 0 ? float(std::sqrt(diff / size)) : 0.f;
}

// One note of one instrument, from frame 0, for `frames` frames.
std::vector<float> renderNote(int instrument, int note, int frames) {
    OfflineRenderer r;
    // A fresh renderer keeps other notes out of the result, and the instrument is chosen before
    // the note in the same event.
    r.at(0, [=](Output& o) { o.selectInstrument(instrument); o.playNote(note, 100); });
    return r.render(frames).left;
}

class OfflineEngine : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, so the tests can rely on a SoundFont and on
    // `probe` for the sample rate.
    void SetUp() override {
        probe = std::make_unique<OfflineRenderer>();
        if (!probe->engine().hasSoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    }
    std::unique_ptr<OfflineRenderer> probe;
};

TEST_F(OfflineEngine, NoteOnSoundsWithinOneBlockOfItsFrame) {
    // 0 and 4096 lie on block boundaries, 1000 and 7001 do not: a note asked for at 1000 can start
    // at 1024, and its onset must come before 1072.
    for (int start : {0, 1000, 4096, 7001}) {
        OfflineRenderer r;
        r.at(start, [](Output& o) { o.playNote(72, 120); });
        auto out = r.render(start + 4000);
        const auto onset = audio::firstAbove(out.left, kAudible);
        ASSERT_GE(onset, start) << "sound before the note-on at " << start;
        EXPECT_LT(onset, start + kBlock + 8) << "note-on at " << start;
        EXPECT_GT(audio::peak(out.right, start, start + 4000), 0.01f);
    }
}

TEST_F(OfflineEngine, VelocityZeroEndsTheNote) {
    const int rate = probe->engine().sampleRate();
    const int off = rate / 2;
    auto held = [&](bool release) {
        OfflineRenderer r;
        r.at(0, [](Output& o) { o.selectInstrument(17); o.playNote(60, 100); });  // an organ sustains
        if (release) r.at(off, [](Output& o) { o.playNote(60, 0); });
        return r.render(off + rate).left;
    };
    const auto sustained = held(false), ended = held(true);
    // The window opens half a second after the release, leaving the note time to fade. At 44100 Hz
    // the release is at 22050 and the window runs from 44100 to 66150.
    const std::size_t lateFrom = off + rate / 2, lateTo = off + rate;
    ASSERT_GT(rms(sustained, lateFrom, lateTo), 0.01f) << "the organ should sustain";
    EXPECT_LT(rms(ended, lateFrom, lateTo), rms(sustained, lateFrom, lateTo) / 100);
    EXPECT_GT(rms(ended, off - 2000, off), 0.01f) << "the note sounded until its end";
}

TEST_F(OfflineEngine, DrumKitSoundsItsOwnNotes) {
    const int frames = 8000;
    const auto snare = renderNote(16385, 38, frames);
    // The same note number on instrument 1, so only the choice of instrument can make the two
    // renderings differ.
    const auto pianoSnareNumber = renderNote(1, 38, frames);
    EXPECT_GT(audio::peak(snare, 0, frames), 0.01f);
    EXPECT_GT(distance(snare, pianoSnareNumber, 0, frames), 0.5f) << "the drum kit sounded like the piano";
    EXPECT_GT(distance(snare, renderNote(16385, 42, frames), 0, frames), 0.5f)
        << "snare and hi-hat sounded alike";
}

TEST_F(OfflineEngine, InstrumentChangeAppliesToTheNextNote) {
    const int rate = probe->engine().sampleRate();
    // renderNote() starts its note at frame 0, a boundary; starting here on one too keeps the two
    // renderings aligned sample by sample. At 44100 Hz, 88200 is rounded down to 1378 * 64 =
    // 88192.
    const int second = kBlock * (2 * rate / kBlock), span = rate / 2;  // on a block boundary
    OfflineRenderer r;
    r.at(0, [](Output& o) { o.playNote(64, 100); });
    r.at(rate / 4, [](Output& o) { o.playNote(64, 0); });
    r.at(rate, [](Output& o) { o.selectInstrument(74); });  // flute
    r.at(second, [](Output& o) { o.playNote(64, 100); });
    const auto both = r.render(second + span).left;

    const auto piano = renderNote(1, 64, span), flute = renderNote(74, 64, span);
    // Moves the second note to index 0, where the reference renderings have theirs.
    const std::vector<float> secondNote(both.begin() + second, both.end());
    EXPECT_LT(distance(secondNote, flute, 0, span), 0.05f);
    EXPECT_GT(distance(secondNote, piano, 0, span), 0.5f);
    // Compared only up to rate / 8, well before the note-off at rate / 4, which the reference does
    // not have.
    EXPECT_LT(distance(both, piano, 0, rate / 8), 0.05f) << "the first note was the piano";
    EXPECT_EQ(r.engine().instrument(), 74);
}

TEST_F(OfflineEngine, SwitchingInstrumentsWhileNotesSoundKeepsThemSounding) {
    // Changing the instrument releases the old one's samples; notes still
    // sounding on it must go on playing from memory that stays valid.
    OfflineRenderer r;
    // 1 and 16385 come up again, so instruments are left and chosen anew while earlier notes are
    // still held.
    const int instruments[] = {1, 17, 16385, 74, 1, 33, 16385, 20};
    int frame = 0;
    for (int i = 0; i < 8; ++i, frame += 1024) {
        // `i` is copied because the events run later, in render(); the array can be a reference
        // since it outlives that call.
        r.at(frame, [i, &instruments](Output& o) {
            // The note comes before the switch, so it sounds on the instrument chosen one step
            // earlier and loses that instrument right away. Rising note numbers, 48 to 69, keep
            // the notes from replacing one another.
            o.playNote(48 + 3 * i, 100);
            o.selectInstrument(instruments[i]);
        });
    }
    const auto out = r.render(frame + 22050);
    // Measured from frame 8192 on, 1024 frames after the last switch, when no new note starts and
    // only held ones can sound.
    EXPECT_GT(rms(out.left, frame, frame + 22050), 0.005f) << "the held notes fell silent";
}

TEST_F(OfflineEngine, InvalidNotesAndInstrumentsAreIgnored) {
    OfflineRenderer r;
    r.at(0, [](Output& o) {
        o.selectInstrument(129);
        o.selectInstrument(0);
        o.playNote(-1, 100);
        o.playNote(128, 100);
        o.playNote(60, -5);
    });
    EXPECT_LT(audio::peak(r.render(4000).left, 0, 4000), kAudible);
    // Still the instrument a new engine starts with: neither 129 nor 0 replaced it.
    EXPECT_EQ(r.engine().instrument(), 1);
    // Event frames count on across render() calls, so 4000 is the first frame of the second
    // rendering, whose own buffer begins at index 0 again.
    r.at(4000, [](Output& o) { o.playNote(60, 500); });  // velocity above 127 plays at 127
    EXPECT_GT(audio::peak(r.render(4000).left, 0, 4000), 0.01f);
}

}  // namespace
