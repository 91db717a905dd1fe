// Sound files: decoded once into the engine's format; a missing or damaged
// file gives no sound and no failure.
#include "platform/audio/ClipConvert.h"
#include "platform/audio/OfflineRenderer.h"
#include "platform/audio/RecordingOutput.h"
#include "platform/audio/Sound.h"

#include <QFile>
#include <algorithm>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace {

// Samples are interleaved, one per channel for each frame. Stored as 16-bit PCM they come back in
// steps of 1/32768, about 0.00003, which is why the tests compare decoded values within 0.0001.
QString writeWav(const QString& path, int channels, int rate, const std::vector<float>& samples) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr);
    sf_writef_float(f, samples.data(), sf_count_t(samples.size() / channels));
    sf_close(f);
    return path;
}

class SoundFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(SoundFile, StereoWavAtTheEngineRateIsKeptSampleForSample) {
    const auto file = writeWav(path("hi.wav"), 2, audio::kEngineRate, {0.5f, -0.5f, 0.25f, -0.25f});
    const auto sound = Sound::open(file);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->name(), QStringLiteral("hi"));
    ASSERT_EQ(sound->clip().frames(), 2u);
    EXPECT_NEAR(sound->clip().samples[1], -0.5f, 1e-4);
    EXPECT_NEAR(sound->clip().samples[2], 0.25f, 1e-4);
}

TEST_F(SoundFile, MonoAtHalfTheRateBecomesStereoAtTheEngineRate) {
    const auto file = writeWav(path("low.wav"), 1, audio::kEngineRate / 2, std::vector<float>(1000, 0.5f));
    const auto sound = Sound::open(file);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip().sampleRate, audio::kEngineRate);
    // 1000 frames have 999 gaps between them. At twice the rate each gap takes two steps, and the
    // last frame is added: 2 * 999 + 1 = 1999. One frame of rounding is allowed.
    EXPECT_NEAR(double(sound->clip().frames()), 1999, 1);
    EXPECT_NEAR(sound->clip().samples[0], 0.5f, 1e-4);
    EXPECT_NEAR(sound->clip().samples[1], 0.5f, 1e-4);
}

TEST_F(SoundFile, MissingEmptyOrDamagedFilesGiveNoSound) {
    QFile junk(path("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("RIFF\x10\0\0\0WAVEfmt garbage that is not a sound");
    junk.close();
    QFile empty(path("empty.wav"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A well-formed header with no frames behind it: a sound of no length counts as no sound.
    writeWav(path("silent.wav"), 1, 44100, {});
    for (const char* name : {"nothere.wav", "junk.wav", "empty.wav", "silent.wav"})
        EXPECT_EQ(Sound::open(path(name)), nullptr) << name;
    EXPECT_EQ(Sound::open(QString()), nullptr);
}

// A damaged header is not believed: a rate of 1 Hz would turn every sample
// into 44100 when brought to the engine's rate, and a huge rate or channel
// count or a long length would ask for as much memory. Such a file is a
// sound that could not be loaded, and says so once.
TEST_F(SoundFile, AHeaderOutsideWhatASoundCanBeGivesNoSound) {
    // The file is written properly first, then as many bytes as the last field says are
    // overwritten with the value at offset patchAt. In a WAV header the channel count is the 2
    // bytes at 22 and the sample rate the 4 bytes at 24. With bytes 0 the file stays as written
    // and its length alone is at issue.
    struct Case { const char* name; int channels, rate, frames; std::size_t patchAt; std::uint32_t value, bytes; };
    // 7999 and 192001 lie one step outside the rates kept, and 80001 frames at 8000 Hz are one
    // frame more than 10 s. The 120 and 510 samples divide evenly by 3 and 255 channels, so the
    // patched files still hold whole frames.
    const Case cases[] = {
        {"rate 1", 1, 48000, 100, 24, 1, 4},
        {"rate 7999", 1, 48000, 100, 24, 7999, 4},
        {"rate 2^31 - 1", 1, 48000, 100, 24, 0x7fffffff, 4},
        {"192001 Hz", 1, 48000, 100, 24, 192001, 4},
        {"3 channels", 1, 48000, 120, 22, 3, 2},
        {"255 channels", 1, 48000, 510, 22, 255, 2},
        {"longer than 10 s", 1, 8000, 80001, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = writeWav(path("hi.wav"), c.channels, c.rate, std::vector<float>(std::size_t(c.frames), 0.5f));
        if (c.bytes) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(qint64(c.patchAt)));
            // WAV numbers are little-endian: 192001 is 0x2EE01 and becomes 01 EE 02 00. For a
            // 2-byte field just the first two are written.
            char le[4] = {char(c.value), char(c.value >> 8), char(c.value >> 16), char(c.value >> 24)};
            ASSERT_EQ(f.write(le, c.bytes), qint64(c.bytes));
        }
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Sound::open(file), nullptr);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("hi.wav"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    // At the bounds a sound is kept.
    EXPECT_NE(Sound::open(writeWav(path("c.wav"), 2, 192000, std::vector<float>(200, 0.5f))), nullptr);
    EXPECT_NE(Sound::open(writeWav(path("d.wav"), 1, 8000, std::vector<float>(80000, 0.5f))), nullptr);
}

TEST_F(SoundFile, PlayHandsTheDecodedClipToTheOutput) {
    const auto sound = Sound::open(writeWav(path("c.wav"), 1, 44100, {0.1f, 0.2f}));
    ASSERT_NE(sound, nullptr);
    audio::RecordingOutput rec;
    // Play takes no output as an argument, so the recorder has to be installed first. It is
    // declared before the scope object and so is destroyed after it.
    audio::ScopedOutput use(rec);
    sound->Play();
    sound->Play();
    // Addresses are compared, not samples: both plays must hand over the sound's own clip, without
    // a copy or a second decoding.
    EXPECT_EQ(rec.clips(), (std::vector<const audio::Clip*>{&sound->clip(), &sound->clip()}));
}

TEST(ClipConvert, ChannelsAndRatesTable) {
    struct Case { std::vector<float> in; int channels, rate; std::vector<float> out; };
    // At 22050 Hz two frames become three, the new one halfway between 0 and 1. At 88200 Hz three
    // frames become two, frames 0 and 2. Zero channels or a zero rate give an empty clip.
    const Case cases[] = {
        {{0.1f, 0.2f}, 1, 44100, {0.1f, 0.1f, 0.2f, 0.2f}},               // mono to both sides
        {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 3, 44100, {0.1f, 0.2f, 0.4f, 0.5f}},  // first two kept
        {{0.f, 1.f}, 1, 22050, {0.f, 0.f, 0.5f, 0.5f, 1.f, 1.f}},         // interpolated
        {{1.f, 1.f, 0.f, 0.f, -1.f, -1.f}, 2, 88200, {1.f, 1.f, -1.f, -1.f}},  // every other frame
        {{0.5f}, 0, 44100, {}},                                           // no channels
        {{0.5f}, 1, 0, {}},                                               // no rate
        {{}, 2, 44100, {}},
    };
    for (const auto& c : cases) {
        const auto clip = audio::makeClip(c.in, c.channels, c.rate, 44100);
        ASSERT_EQ(clip.samples.size(), c.out.size()) << c.channels << " ch at " << c.rate;
        for (std::size_t i = 0; i < c.out.size(); ++i) EXPECT_FLOAT_EQ(clip.samples[i], c.out[i]);
        EXPECT_EQ(clip.sampleRate, 44100);
    }
}

}  // namespace
