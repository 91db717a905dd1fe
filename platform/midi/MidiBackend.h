#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The MIDI layer under the kit classes. The kit (PortMidiKit.h) talks only to
// midi::backend(); the real one drives PortMidi, tests install a FakeBackend.
namespace midi {

// Result codes, the same numbers PortMidi uses, so a caller sees one set of
// values whichever backend answered. 0 and 1 mean "nothing waits" and "got data".
namespace result {
constexpr int NoData = 0;
constexpr int GotData = 1;
constexpr int HostError = -10000;      // the device or the MIDI system failed
constexpr int InvalidDeviceId = -9999; // out of range, not an input, already open
constexpr int InsufficientMemory = -9998;
constexpr int BufferTooSmall = -9997;
constexpr int BufferOverflow = -9996;  // events were lost since the last read
constexpr int BadPtr = -9995;          // no open stream
} // namespace result

struct DeviceDescription {
    std::string name;
    bool input = false;
    bool output = false;
};

// One MIDI message: the bytes 0 to 2 of a PortMidi message word, and when
// it arrived: whole milliseconds of the system's monotonic clock, the low
// 32 bits (platform/EventTime.h), 0 when the backend gives no time.
struct Message {
    int status = 0;
    int data1 = 0;
    int data2 = 0;
    std::uint32_t timeMs = 0;
};

// An open input stream. Destroying it closes it; nothing can call into a
// stream after that because the object is gone.
class InputStream {
public:
    virtual ~InputStream() = default;
    // 1 when a message waits, 0 when none, negative on error.
    virtual int poll() = 0;
    // 1 and fills `out` when one message was read, 0 when none, negative on error.
    virtual int read(Message& out) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Brings the MIDI system up; calling it again does nothing.
    virtual void initialise() = 0;
    virtual int countDevices() = 0;
    // No value for an id out of range.
    virtual std::optional<DeviceDescription> device(int id) = 0;
    // Opens `id` for input with a queue of `bufferSize` messages, PortMidi's
    // default filter (active sensing dropped) and all 16 channels. On failure
    // returns nullptr and sets `error` to a negative code; on success error = 0.
    virtual std::unique_ptr<InputStream> openInput(int id, int bufferSize, int& error) = 0;
};

// The backend in use: the real PortMidi one unless a test installed another.
Backend& backend();
// Installs `b` (not owned); nullptr puts the real PortMidi backend back.
void setBackend(Backend* b);
// The backend a test installed, nullptr while the real one is in use.
Backend* installedBackend();

// Bounds the kit accepts for a stream's queue before asking the backend.
constexpr int kMinQueueSize = 1;
constexpr int kMaxQueueSize = 65536;

} // namespace midi
