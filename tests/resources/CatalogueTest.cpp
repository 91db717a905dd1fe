// Every picture and sound the program names exists, loads, and has the size
// and content its users count on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <functional>

#include "notation/RhythmGroups.h"
#include "platform/audio/Sound.h"
#include "resources/Resources.h"

namespace {

// Ties a picture's name to its accessor, so a test can load it both ways and compare. A width of 0
// takes the entry out of the size test; the rhythm groups are measured against their notespace
// instead.
struct PictureCase {
    const char* name;
    Picture* (*accessor)();
    int width, height;  // the size it is drawn at; 0 x 0: a rhythm group
};

// Drawn sizes: backdrops fill their canvases; icons fill their buttons less
// a 2-pixel border; marks as the tap strip and the graph place them.
const PictureCase kPictures[] = {
    {"crot", res::crot, 0, 0},           {"CR", res::CR, 0, 0},
    {"quav", res::quav, 0, 0},           {"sniff", res::sniff, 0, 0},
    {"semi", res::semi, 0, 0},           {"saus", res::saus, 0, 0},
    {"wood", res::wood, 0, 0},           {"dobe", res::dobe, 0, 0},
    {"trip", res::trip, 0, 0},           {"cq", res::cq, 0, 0},
    {"dqsq", res::dqsq, 0, 0},           {"rtrip", res::rtrip, 0, 0},
    {"ssssss", res::ssssss, 0, 0},       {"ssqq", res::ssqq, 0, 0},
    {"ssssq", res::ssssq, 0, 0},         {"qssss", res::qssss, 0, 0},
    {"eef", res::eef, 0, 0},             {"rttt", res::rttt, 0, 0},
    {"rqs", res::rqs, 0, 0},             {"sddss", res::sddss, 0, 0},
    {"ddddss", res::ddddss, 0, 0},       {"sdddds", res::sdddds, 0, 0},
    {"sssss", res::sssss, 0, 0},         {"ssrss", res::ssrss, 0, 0},
    {"sssrs", res::sssrs, 0, 0},         {"canvasback", res::canvasback, 725, 231},
    {"cover", res::cover, 725, 231},     {"go", res::go, 169, 72},
    {"stop", res::stop, 169, 72},        {"repeat", res::repeat, 169, 72},
    {"options", res::options, 137, 61},  {"optionslight", res::optionslight, 137, 61},
    {"results", res::results, 137, 61},  {"resultslight", res::resultslight, 137, 61},
    {"help", res::help, 113, 42},        {"newtest", res::newtest, 169, 34},
    {"bdot", res::bdot, 16, 14},         {"bbdot", res::bbdot, 10, 10},
    {"gdot", res::gdot, 10, 10},         {"bldot", res::bldot, 10, 10},
    {"rdot", res::rdot, 10, 10},         {"play", res::play, 85, 41},
    {"smallstop", res::smallstop, 85, 41}, {"l1", res::l1, 117, 47},
    {"l2", res::l2, 266, 42},            {"l3", res::l3, 117, 47},
    {"l4", res::l4, 132, 47},            {"l5", res::l5, 321, 47},
    {"l6", res::l6, 163, 47},            {"l7", res::l7, 226, 47},
    {"l8", res::l8, 226, 55},            {"l1t", res::l1t, 163, 47},
    {"t24", res::t24, 38, 63},           {"t34", res::t34, 38, 63},
    {"t44", res::t44, 38, 63},           {"t54", res::t54, 38, 63},
};

TEST(Catalogue, ListsThe56PicturesAndEveryAccessorGivesItsOwn) {
    ASSERT_EQ(std::size(kPictures), 56u);
    // With equal counts and distinct names in the table, finding each table name in the list shows
    // that the two hold the same names. A new picture needs an entry here and both counts raised.
    ASSERT_EQ(res::pictureNames().size(), 56);
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(res::pictureNames().contains(c.name));
        Picture* p = c.accessor();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->isNull());
        // Compares pointers, not pixels: the accessor and the lookup by name must share one loaded
        // object.
        EXPECT_EQ(p, res::picture(c.name));
    }
}

TEST(Catalogue, EachPictureHasTheSizeItIsDrawnAt) {
    for (const PictureCase& c : kPictures) {
        if (c.width == 0) continue;
        SCOPED_TRACE(c.name);
        Picture* p = c.accessor();
        ASSERT_NE(p, nullptr);
        // The device-independent size is the pixel size divided by the picture's pixel ratio, so a
        // 1450 x 462 backdrop with ratio 2 passes as 725 x 231.
        EXPECT_EQ(p->deviceIndependentSize().toSize(), QSize(c.width, c.height));
    }
}

// The rhythm groups are drawn at a quarter of their size with their top at
// y 100 over canvasback, each a quarter of its notespace after the last.
constexpr int kLineY = 160;  // the staff line's middle on canvasback

// Takes full-size image pixels, not canvas coordinates; x and y must lie inside the image.
int alphaAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); }

TEST(RhythmGroups, FitTheirPenAdvanceAndStandOnTheStaffLine) {
    // The crot picture sets the height the others must match; with one shared frame, a single row
    // stands for the staff line in every group.
    const int height = res::crot()->height();
    for (int number = 0; number < notation::kGroupCount; ++number) {
        const notation::RhythmGroup& group = notation::rhythmGroup(number);
        SCOPED_TRACE(group.picture);
        const Picture* p = res::picture(group.picture);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->height(), height);  // one vertical frame for all
        // A picture wider than its notespace would run into the group drawn after it, since the
        // pen moves on by the notespace.
        EXPECT_LE(p->width() * 0.25, group.notespace * 0.25);
        // The staff line's row at full size.
        const QImage img = p->convertToFormat(QImage::Format_ARGB32);
        // Turns the canvas line into a picture row: 60 pixels below the top at quarter size is row
        // 240 at full size.
        const int row = (kLineY - 100) * 4;
        bool inkOnLine = false;
        for (int x = 0; x < img.width() && !inkOnLine; ++x) inkOnLine = alphaAt(img, x, row) > 128;
        EXPECT_TRUE(inkOnLine);
        // A group with a note on the beat begins with that notehead, on the line.
        if (!group.onsets.empty() && group.onsets.front() == 0) {
            int best = 0;
            // Twelve columns at full size are three on the canvas, so the notehead has to begin
            // right at the pen. Alpha above 128 means more than half opaque, which passes over
            // faint edge smoothing.
            for (int x = 0; x < 12; ++x) best = std::max(best, alphaAt(img, x, row));
            EXPECT_GT(best, 128);
        }
    }
}

TEST(RhythmGroups, CanvasbackHasItsStaffLineWhereTheGroupsStand) {
    const QImage back = res::canvasback()->convertToFormat(QImage::Format_RGB32);
    const int ratio = int(back.devicePixelRatio());
    // Takes canvas coordinates and scales them, because pixel() counts physical pixels: with ratio
    // 2, y 160 is read at row 320.
    auto dark = [&](int x, int y) { return qGray(back.pixel(x * ratio, y * ratio)) < 80; };
    // Three places along the line, each dark at y 160 and light at 157 and 163, show a thin line
    // rather than a dark band.
    for (int x : {240, 400, 700}) {
        EXPECT_TRUE(dark(x, kLineY)) << x;
        EXPECT_FALSE(dark(x, kLineY - 3)) << x;
        EXPECT_FALSE(dark(x, kLineY + 3)) << x;
    }
    bool clef = false;  // something stands left of the first group
    // Looks along y 152, clear of the staff line, which would otherwise count as the clef itself.
    for (int x = 150; x < 225 && !clef; ++x) clef = dark(x, kLineY - 8);
    EXPECT_TRUE(clef);
}

// ---- sounds ----------------------------------------------------------------

Sound* loadedSound(const QString& name) {
    // A missing file is recorded as a failure but does not stop here; the caller still has to
    // check the returned pointer for null.
    const QString file = QDir(res::soundFolder()).filePath(name + ".wav");
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    return res::sound(name);
}

// Samples are interleaved in left and right pairs, so frame i sits at 2i and 2i + 1. The two are
// averaged: 0.5 and 0.1 give 0.3.
std::vector<float> mono(const audio::Clip& clip) {
    std::vector<float> out(clip.frames());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = 0.5f * (clip.samples[2 * i] + clip.samples[2 * i + 1]);
    return out;
}

// The fundamental of a steady tone, by the strongest autocorrelation lag.
double pitchOf(const std::vector<float>& s, int rate) {
    // Skips the first 50 ms, where the attack is not yet steady, and compares over 100 ms. With
    // the longest lag added, the clip must hold about 157 ms, as the indexes are not checked.
    const int start = rate / 20, n = rate / 10;
    int bestLag = 0;
    double best = -1e30;
    // Lags from a 1000th to a 150th of a second bound the search to about 150 to 1000 Hz, around
    // the notes' 262 to 523 Hz. At 44100 Hz, middle C peaks near lag 169, which gives 260.9 Hz.
    for (int lag = rate / 1000; lag < rate / 150; ++lag) {
        double sum = 0;
        for (int i = start; i < start + n; ++i) sum += double(s[i]) * s[i + lag];
        // Strictly greater, so on a tie the shorter lag, and thus the higher pitch, is kept.
        if (sum > best) best = sum, bestLag = lag;
    }
    return double(rate) / bestLag;
}

// The threshold is a tenth of the clip's own peak, so the result does not depend on how loud the
// recording is. An empty or silent clip gives -1.
int firstLoudFrame(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::abs(s[i]) > 0.1f * peak) return int(i);
    return -1;
}

TEST(Sounds, AllNineExistAndDecode) {
    ASSERT_EQ(res::soundNames().size(), 9);
    // Opens one file as a probe, so a build that cannot decode WAV skips the loop instead of
    // failing nine times; the count above is checked either way.
    if (!Sound::open(QDir(res::soundFolder()).filePath("hi.wav"))) GTEST_SKIP() << "no WAV decoder yet";
    for (const QString& name : res::soundNames()) {
        SCOPED_TRACE(name.toStdString());
        Sound* s = loadedSound(name);
        ASSERT_NE(s, nullptr);
        EXPECT_GT(s->clip().frames(), 0u);
    }
}

TEST(Sounds, ClicksStartAtOnceAndAreToldApart) {
    Sound* hi = res::hi();
    Sound* low = res::low();
    if (!hi || !low) GTEST_SKIP() << "no WAV decoder yet";
    const int rate = hi->clip().sampleRate;
    const auto h = mono(hi->clip()), l = mono(low->clip());
    // One millisecond at most before the sound sets in, since a later start would be heard as a
    // late beat.
    EXPECT_LE(firstLoudFrame(h), rate / 1000);
    EXPECT_LE(firstLoudFrame(l), rate / 1000);
    EXPECT_LE(h.size(), std::size_t(rate / 10));  // short clicks
    EXPECT_LE(l.size(), std::size_t(rate / 10));
    // hi is the higher one: count sign changes over the first 20 ms.
    auto crossings = [&](const std::vector<float>& s) {
        int n = 0;
        // Counts each change of sign between neighbouring samples; a 2000 Hz tone gives about 80
        // in 20 ms.
        for (int i = 1; i < rate / 50; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    // Asks for half as many crossings again, in whole numbers: with 41 for low, hi needs more than
    // 61.
    EXPECT_GT(crossings(h), crossings(l) * 3 / 2);
}

TEST(Sounds, NoteSoundsAreMiddleCUpToTheCAbove) {
    // Pairs each accessor with its MIDI note number, where 60 is middle C and 12 steps make an
    // octave.
    const std::pair<Sound* (*)(), int> notes[] = {{res::c, 60}, {res::d, 62}, {res::e, 64}, {res::f, 65},
                                                  {res::g, 67}, {res::a, 69}, {res::ch, 72}};
    for (const auto& [accessor, midi] : notes) {
        Sound* s = accessor();
        if (!s) GTEST_SKIP() << "no WAV decoder yet";
        const double hz = pitchOf(mono(s->clip()), s->clip().sampleRate);
        // Converts hertz to a MIDI number, with 440 Hz as 69. The 0.4 leaves room for the
        // whole-sample lag, yet stays under half a semitone, so a neighbouring note cannot pass.
        EXPECT_NEAR(69 + 12 * std::log2(hz / 440.0), midi, 0.4) << hz;
    }
}

}  // namespace
