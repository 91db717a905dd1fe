// The MIDI kit against fake devices: the device scan, stream replacement,
// failed opens, draining the queue and closing.
#include "platform/midi/FakeBackend.h"
#include "platform/midi/PortMidiKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// One fake input, "Keys", open on a stream object with a queue of 100.
class OpenKeys : public ::testing::Test {
protected:
    // A failed open here is fatal to the set-up, so the test bodies can rely on a stream that is
    // open.
    void SetUp() override { ASSERT_EQ(s.OpenInput(keys, 100), 0); }
    // The order of the members matters. The fake is built first, because keys is initialised from
    // it, and destroyed after the stream, so the stream closes while its backend still exists.
    midi::FakeBackend fake;
    const int keys = fake.addInput("Keys");
    PortMidiStreamMBS s;
    std::shared_ptr<PortMidiEventMBS> event;
};

TEST(MidiKitScan, ListsDevicesInOrderWithTheirKinds)
{
    midi::FakeBackend fake;
    fake.addInput("Keys A");
    fake.addOutput("Synth");
    fake.addDevice("Both ways", true, true);
    fake.addWithoutInfo();

    PortMidiMBS pm;
    EXPECT_EQ(fake.initialiseCount(), 1);
    ASSERT_EQ(pm.CountDevices(), 4);

    struct Row { const char* name; bool input; bool output; };
    const Row rows[] = {{"Keys A", true, false}, {"Synth", false, true}, {"Both ways", true, true}};
    // The rows cover ids 0 to 2; id 3 has no information to compare and is checked after the loop.
    for (int i = 0; i < 3; ++i) {
        auto info = pm.DeviceInfo(i);
        ASSERT_NE(info, nullptr) << i;
        EXPECT_EQ(info->Name(), QString(rows[i].name));
        EXPECT_EQ(info->HasInput(), rows[i].input) << i;
        EXPECT_EQ(info->HasOutput(), rows[i].output) << i;
        EXPECT_EQ(info->ID(), i);
    }
    EXPECT_EQ(pm.DeviceInfo(3), nullptr) << "counted, but no information";
    EXPECT_EQ(pm.DeviceInfo(4), nullptr);
    EXPECT_EQ(pm.DeviceInfo(-1), nullptr);
    EXPECT_TRUE(fake.journal().empty()) << "listing devices opens nothing";
}

TEST(MidiKitScan, EachReplacedStreamObjectClosesItsStreamBeforeTheNextOpens)
{
    midi::FakeBackend fake;
    const int a = fake.addInput("Keys A");
    const int synth = fake.addOutput("Synth");
    const int broken = fake.addInput("Broken", /*opens=*/false);
    const int b = fake.addInput("Keys B");

    // The start-up scan: one new stream object per input device, each one
    // replacing the last.
    PortMidiMBS pm;
    std::shared_ptr<PortMidiStreamMBS> s;
    bool anyOpened = false;
    for (int i = 0; i < pm.CountDevices(); ++i) {
        auto info = pm.DeviceInfo(i);
        if (!info || !info->HasInput())
            continue;
        // The new object is built before the assignment lets go of the old one, so the old stream
        // closes here, ahead of the OpenInput on the next line. That is why "close 0" stands
        // before "open 2 failed".
        s = std::make_shared<PortMidiStreamMBS>();
        // The open stands on the left of the ||, so it is still called once an earlier device has
        // opened; the other way round the scan would stop at the first success.
        anyOpened = s->OpenInput(i, 100) == 0 || anyOpened;
    }

    EXPECT_TRUE(anyOpened);
    // Device 1 is output only and the loop passes over it. The failed open of 2 leaves nothing to
    // close, so "open 3" follows with no close in between.
    EXPECT_EQ(fake.journal(), (Journal{"open 0", "close 0", "open 2 failed", "open 3"}));
    EXPECT_EQ(s->DeviceID(), b);
    EXPECT_TRUE(fake.isOpen(b));
    EXPECT_FALSE(fake.isOpen(a));
    EXPECT_EQ(fake.closeCount(a), 1);
    EXPECT_EQ(fake.openAttempts(synth), 0);
    EXPECT_EQ(fake.openAttempts(broken), 1);
    EXPECT_EQ(fake.queueSize(b), 100);

    s.reset();
    EXPECT_FALSE(fake.isOpen(b));
    EXPECT_EQ(fake.closeCount(b), 1);
}

TEST(MidiKitOpen, FailedOpenLeavesNoStream)
{
    midi::FakeBackend fake;
    const int keys = fake.addInput("Keys");
    const int synth = fake.addOutput("Synth");
    const int broken = fake.addInput("Broken", false);

    struct Case { const char* what; int id; int queue; };
    const Case cases[] = {
        {"input that fails to open", broken, 100},
        {"output only", synth, 100},
        {"id past the last device", 3, 100},
        {"negative id", -1, 100},
        {"empty queue", keys, 0},
        {"queue far too large", keys, 1 << 30},
    };
    for (const Case& c : cases) {
        PortMidiStreamMBS s;
        // Each case starts with a working stream on Keys, so the checks below show that a failed
        // open also gives up the stream held before it.
        ASSERT_EQ(s.OpenInput(keys, 100), 0) << c.what;
        EXPECT_LT(s.OpenInput(c.id, c.queue), 0) << c.what;
        EXPECT_EQ(s.DeviceID(), -1) << c.what;
        EXPECT_LT(s.Poll(), 0) << c.what;
        EXPECT_FALSE(fake.isOpen(keys)) << c.what << ": the earlier stream is closed first";
    }
    // Six cases with one good open each: the two bad queue sizes are tried on Keys as well but add
    // nothing to the count.
    EXPECT_EQ(fake.openCount(keys), 6);
    EXPECT_EQ(fake.closeCount(keys), 6);
}

TEST(MidiKitOpen, ReopeningTheSameObjectMovesItsStream)
{
    midi::FakeBackend fake;
    const int a = fake.addInput("Keys A");
    const int b = fake.addInput("Keys B");

    PortMidiStreamMBS s;
    EXPECT_EQ(s.DeviceID(), -1) << "a new object holds no stream";
    ASSERT_EQ(s.OpenInput(a, 100), 0);
    ASSERT_EQ(s.OpenInput(a, 100), 0) << "reopening the held device closes it first";
    ASSERT_EQ(s.OpenInput(b, 50), 0);
    EXPECT_EQ(s.DeviceID(), b);
    // The second open of device 0 gives the first "close 0", "open 0" pair; the move to device 1
    // gives the last "close 0" and "open 1".
    EXPECT_EQ(fake.journal(), (Journal{"open 0", "close 0", "open 0", "close 0", "open 1"}));

    PortMidiStreamMBS other;
    EXPECT_LT(other.OpenInput(b, 100), 0) << "a device is open on one stream at a time";
    // The refused open must not disturb the stream that already holds the device.
    EXPECT_EQ(s.DeviceID(), b);
}

TEST_F(OpenKeys, PollAndReadTakeTheQueuedMessagesInTurn)
{
    EXPECT_EQ(s.Poll(), 0);
    // Read gives 1 for a message, 0 for an empty queue and a negative number for an error.
    EXPECT_EQ(s.Read(event), 0);
    EXPECT_EQ(event, nullptr) << "nothing read, nothing set";

    // A note-on, a note-on at velocity 0, a sysex start and a bare data byte
    // (running status): all come through as the bytes that arrived, each
    // with its arrival time (0: none; the largest 32-bit one as well).
    struct Msg { int status, data1, data2; std::uint32_t timeMs; };
    const Msg sent[] = {{144, 60, 100, 0}, {144, 60, 0, 5'000'123}, {0xF0, 0x7E, 0x7F, 4'294'967'295u},
                        {64, 90, 0, 1}};
    for (const Msg& m : sent)
        ASSERT_TRUE(fake.push(keys, m.status, m.data1, m.data2, m.timeMs));

    for (const Msg& m : sent) {
        // Poll answers 1 with four messages waiting as well as with one: it tells whether there is
        // input, not how much.
        ASSERT_EQ(s.Poll(), 1);
        ASSERT_EQ(s.Read(event), 1);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->Status(), m.status);
        EXPECT_EQ(event->Data1(), m.data1);
        EXPECT_EQ(event->Data2(), m.data2);
        EXPECT_EQ(event->Timestamp(), m.timeMs);
    }
    // Keeps the last event, to show that reading an empty queue leaves the caller's pointer as it
    // was.
    auto last = event;
    EXPECT_EQ(s.Poll(), 0);
    EXPECT_EQ(s.Read(event), 0);
    EXPECT_EQ(event, last);
}

TEST_F(OpenKeys, FullQueueReportsTheLossThenDeliversWhatItHeld)
{
    // Reopening replaces the fixture's queue of 100 with one of 2, so the third push below finds
    // it full.
    ASSERT_EQ(s.OpenInput(keys, 2), 0);
    EXPECT_TRUE(fake.push(keys, 144, 60, 1));
    EXPECT_TRUE(fake.push(keys, 144, 62, 2));
    EXPECT_FALSE(fake.push(keys, 144, 64, 3));

    EXPECT_EQ(s.Poll(), 1);
    // The first read after the overflow gives the error in place of a message. The two held
    // messages, 60 and 62, then follow in order, and 64 is lost.
    EXPECT_LT(s.Read(event), 0);
    ASSERT_EQ(s.Read(event), 1);
    EXPECT_EQ(event->Data1(), 60);
    ASSERT_EQ(s.Read(event), 1);
    EXPECT_EQ(event->Data1(), 62);
    EXPECT_EQ(s.Poll(), 0);
}

TEST_F(OpenKeys, CloseEndsTheStreamOnceAndForAll)
{
    // This message is still waiting when the stream closes; the reads below must fail and not
    // deliver it.
    ASSERT_TRUE(fake.push(keys, 144, 60, 100));
    s.Close();
    EXPECT_EQ(s.DeviceID(), -1);
    EXPECT_LT(s.Poll(), 0);
    EXPECT_LT(s.Read(event), 0);
    EXPECT_EQ(event, nullptr);
    EXPECT_FALSE(fake.push(keys, 144, 62, 100)) << "a closed port delivers nothing";
    s.Close();
    EXPECT_EQ(fake.openCount(keys), 1);
    EXPECT_EQ(fake.closeCount(keys), 1) << "closing twice closes once";

    PortMidiStreamMBS again;
    // The device is free again after the close, so another object can open it, and the message
    // left waiting earlier does not carry over.
    ASSERT_EQ(again.OpenInput(keys, 100), 0);
    EXPECT_EQ(again.Poll(), 0) << "a new stream starts with an empty queue";
}

TEST_F(OpenKeys, VanishedDeviceReportsErrorsAndCannotReopen)
{
    ASSERT_TRUE(fake.push(keys, 144, 60, 100));
    fake.unplug(keys);
    // A message was queued before the unplugging, yet both calls report an error and do not hand
    // it out.
    EXPECT_LT(s.Poll(), 0);
    EXPECT_LT(s.Read(event), 0);
    EXPECT_EQ(s.DeviceID(), keys) << "the stream stays held until closed";
    s.Close();
    // Closing still counts once on a device that has gone.
    EXPECT_EQ(fake.closeCount(keys), 1);
    EXPECT_LT(s.OpenInput(keys, 100), 0);
    EXPECT_EQ(s.DeviceID(), -1);
}

TEST(MidiKitFailure, StreamOutlivingTheFakeIsSafeAndTheRealBackendReturns)
{
    // Made outside the block so that it outlives the fake it is opened on.
    auto s = std::make_unique<PortMidiStreamMBS>();
    {
        midi::FakeBackend fake;
        ASSERT_EQ(&midi::backend(), &fake);
        ASSERT_EQ(s->OpenInput(fake.addInput("Keys"), 100), 0);
    }
    EXPECT_EQ(midi::installedBackend(), nullptr);
    std::shared_ptr<PortMidiEventMBS> event;
    EXPECT_LT(s->Poll(), 0);
    EXPECT_LT(s->Read(event), 0);
    // The stream was never closed, so its destruction has to cope with a backend that no longer
    // exists.
    s.reset();
}

} // namespace
