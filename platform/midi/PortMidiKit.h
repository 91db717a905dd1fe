#pragma once

#include "platform/midi/MidiBackend.h"

#include <QString>

#include <cstdint>
#include <memory>

// The MIDI kit the program uses: the MIDI system, a device's description, an
// input stream and one event. Every call goes to midi::backend(), so tests
// can put fake devices under it (platform/midi/FakeBackend.h).

class PortMidiDeviceInfoMBS {
public:
    PortMidiDeviceInfoMBS(int id, QString name, bool input, bool output);
    QString Name() const { return name_; }
    bool HasInput() const { return input_; }
    bool HasOutput() const { return output_; }
    int ID() const { return id_; }

private:
    int id_;
    QString name_;
    bool input_;
    bool output_;
};

class PortMidiMBS {
public:
    // Initialises the MIDI system (once per process, however many are made).
    PortMidiMBS();
    // Devices numbered from 0, inputs and outputs together; 0 without MIDI.
    int CountDevices();
    // nullptr for an id out of range.
    std::shared_ptr<PortMidiDeviceInfoMBS> DeviceInfo(int id);
};

class PortMidiEventMBS {
public:
    PortMidiEventMBS(int status, int data1, int data2, std::uint32_t timestampMs = 0);
    // Bytes 0, 1 and 2 of the message.
    int Status() const { return status_; }
    int Data1() const { return data1_; }
    int Data2() const { return data2_; }
    // When the message arrived, as midi::Message::timeMs; 0 when not known.
    std::uint32_t Timestamp() const { return timestamp_; }

private:
    int status_;
    int data1_;
    int data2_;
    std::uint32_t timestamp_;
};

class PortMidiStreamMBS {
public:
    // Opens nothing.
    PortMidiStreamMBS();
    // Closes the stream it holds.
    ~PortMidiStreamMBS();
    PortMidiStreamMBS(const PortMidiStreamMBS&) = delete;
    PortMidiStreamMBS& operator=(const PortMidiStreamMBS&) = delete;

    // Closes any stream held, then opens device `id` for input with a queue of
    // `bufferSize` events. 0 on success, else negative (also for an id that is
    // out of range or not an input, or a queue size below 1 or above 65536),
    // and then the object holds no stream.
    int OpenInput(int id, int bufferSize);
    // The device of the open stream, -1 when none is open.
    int DeviceID() const;
    // 1 when an event waits, 0 when none, negative on error or with no stream.
    int Poll();
    // 1 and `event` set to a new event when one was read; 0 when none waits,
    // negative on error or with no stream; in both cases `event` is left as it was.
    int Read(std::shared_ptr<PortMidiEventMBS>& event);
    // Afterwards no stream is held: DeviceID is -1, Poll negative.
    void Close();

private:
    std::unique_ptr<midi::InputStream> stream_;
    int device_ = -1;
};
