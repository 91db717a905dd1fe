// The MIDI kit over the real PortMidi on a machine without any MIDI system:
// everything reports "nothing there" and nothing is printed.
#include "platform/midi/PortMidiKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Runs the MIDI kit's device listing and stream calls with no backend installed by the test, and
// expects a count of zero, null device information, negative results and device id -1. The fixture
// captures stderr around each test and fails the test if anything was printed.
class PortMidiWithoutMidi : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::filesystem::exists("/dev/snd/seq"))
            GTEST_SKIP() << "this machine has an ALSA sequencer";
        ASSERT_EQ(midi::installedBackend(), nullptr);
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override
    {
        // A skipped set-up returns before the capture starts, so there is nothing to collect then.
        if (!IsSkipped()) {
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string());
        }
    }
};

TEST_F(PortMidiWithoutMidi, ReportsNoDevices)
{
    PortMidiMBS pm;
    PortMidiMBS second;
    EXPECT_EQ(pm.CountDevices(), 0);
    EXPECT_EQ(second.CountDevices(), 0);
    EXPECT_EQ(pm.DeviceInfo(0), nullptr);
    EXPECT_EQ(pm.DeviceInfo(-1), nullptr);
}

TEST_F(PortMidiWithoutMidi, StreamCallsFailWithoutHarm)
{
    PortMidiMBS pm;
    PortMidiStreamMBS s;
    std::shared_ptr<PortMidiEventMBS> event;
    EXPECT_LT(s.OpenInput(0, 100), 0);
    EXPECT_LT(s.OpenInput(1, 100), 0);
    EXPECT_EQ(s.DeviceID(), -1);
    EXPECT_LT(s.Poll(), 0);
    EXPECT_LT(s.Read(event), 0);
    EXPECT_EQ(event, nullptr);
    s.Close();
    EXPECT_EQ(s.DeviceID(), -1);
}

TEST_F(PortMidiWithoutMidi, StreamOpenedBeforeTheSystemFailsQuietly)
{
    // No PortMidiMBS has been made in this test, so the open must fail cleanly without one.
    PortMidiStreamMBS s;
    EXPECT_LT(s.OpenInput(0, 100), 0);
    EXPECT_EQ(s.DeviceID(), -1);
}

} // namespace
