#pragma once

#include "platform/midi/MidiBackend.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace midi {

// Fake MIDI devices for tests. While a FakeBackend lives it is the backend of
// the MIDI kit; its destructor puts the previous backend back.
//
//   midi::FakeBackend fake;
//   int keys = fake.addInput("Keys A");        // device 0
//   fake.addOutput("Synth");                   // device 1, output only
//   int broken = fake.addInput("Broken", false); // an input that fails to open
//   ... code under test opens `keys` ...
//   fake.push(keys, 144, 60, 100);             // a note-on waits on the stream
//   fake.push(keys, 144, 60, 100, 5'000'123);  // one that arrived at that millisecond
//   EXPECT_TRUE(fake.isOpen(keys));
//   EXPECT_EQ(fake.openCount(keys), 1);
//
// Devices are numbered in the order they are added, as PortMidi numbers them.
// Like a real port, a device delivers messages only while a stream has it
// open: push() on a closed device drops the message and returns false. Each
// open starts with an empty queue of the size given to OpenInput; a message
// pushed onto a full queue is lost, and the next read reports the overflow
// (negative) before the waiting messages are read, as PortMidi does.
// Streams stay safe to close after the fake itself has gone.
class FakeBackend final : public Backend {
public:
    FakeBackend();
    ~FakeBackend() override;
    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

    // Each returns the new device's id.
    int addInput(const std::string& name, bool opens = true);
    int addOutput(const std::string& name);
    int addDevice(const std::string& name, bool input, bool output, bool opens = true);
    // A device number that is counted but for which DeviceInfo gives nothing.
    int addWithoutInfo();

    // Queues one message on the open stream of input `id`; false if dropped.
    // `timeMs` is when it arrived, as midi::Message::timeMs (0: no time).
    bool push(int id, int status, int data1, int data2, std::uint32_t timeMs = 0);
    // The device goes away: it stays listed (PortMidi does not rescan), an open
    // stream on it reports errors from Poll and Read, and opening it fails.
    void unplug(int id);

    bool isOpen(int id) const;
    int openCount(int id) const;    // successful opens
    int closeCount(int id) const;   // closes of an open stream
    int openAttempts(int id) const; // every OpenInput on this id, failed ones too
    int queueSize(int id) const;    // queue size of the last successful open, 0 if none
    int waiting(int id) const;      // messages queued and not yet read
    int initialiseCount() const;    // calls of initialise()
    // Every open and close in order: "open 0", "open 2 failed", "close 0".
    std::vector<std::string> journal() const;

    void initialise() override;
    int countDevices() override;
    std::optional<DeviceDescription> device(int id) override;
    std::unique_ptr<InputStream> openInput(int id, int bufferSize, int& error) override;

    struct Device {
        DeviceDescription description;
        bool listed = true;
        bool opens = true;
        bool present = true;
        bool open = false;
        int openCount = 0;
        int closeCount = 0;
        int attempts = 0;
        int queueSize = 0;
        bool overflow = false;
        std::deque<Message> queue;
    };
    struct State {
        std::vector<Device> devices;
        std::vector<std::string> journal;
        int initialised = 0;
    };

private:
    const Device* find(int id) const;
    // A device's counter or flag; zero or false for an id that is not there.
    template <class T>
    T field(int id, T Device::*member) const
    {
        const Device* d = find(id);
        return d ? d->*member : T{};
    }
    std::shared_ptr<State> state_;
    Backend* previous_;
};

} // namespace midi
