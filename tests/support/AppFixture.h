#pragma once
// A whole program on the test clock: fresh globals, a recording audio
// output, fake MIDI devices, a chosen random sequence, no data file, and the
// main window made and opened on demand. Time moves only when a test moves it.
#include <gtest/gtest.h>

#include <memory>

#include "app/Beatlark.h"
#include "app/Module1.h"
#include "engine/Window1.h"
#include "platform/Random.h"
#include "platform/Scheduler.h"
#include "platform/audio/RecordingOutput.h"
#include "platform/midi/FakeBackend.h"

class AppFixture : public ::testing::Test {
protected:
    platform::TestScheduler clock;
    audio::RecordingOutput audioLog;
    audio::ScopedOutput useAudioLog{audioLog};
    midi::FakeBackend midiDevices;  // add devices before openWindow()
    std::unique_ptr<platform::Random> random = std::make_unique<platform::SystemRandom>(12345);
    std::unique_ptr<Window1> window;

    void SetUp() override;
    void TearDown() override;

    // Makes the main window (its form and Open handler run) and lets the
    // work it posted run.
    Window1& openWindow();
    // Uses a fixed sequence of random draws from now on.
    void useRandomSequence(std::vector<std::int64_t> values);
    // The data file's full path (removed before every test).
    static QString dataFilePath();
    // Advances the clock to the first moment of the given tick.
    void toTick(std::int64_t tick) { clock.advanceToTick(tick); }
    std::int64_t now() const { return clock.ticks(); }
};
