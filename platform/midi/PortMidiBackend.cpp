#include "platform/midi/PortMidiBackend.h"

#include "platform/EventTime.h"
#include "platform/Scheduler.h"
#include "platform/midi/AlsaQuiet.h"

#include <portmidi.h>

#include <mutex>

namespace midi {

static_assert(result::HostError == pmHostError);
static_assert(result::InvalidDeviceId == pmInvalidDeviceId);
static_assert(result::InsufficientMemory == pmInsufficientMemory);
static_assert(result::BufferTooSmall == pmBufferTooSmall);
static_assert(result::BufferOverflow == pmBufferOverflow);
static_assert(result::BadPtr == pmBadPtr);

namespace {

// Active sensing is what PortMidi drops by default; all 16 channels pass.
constexpr int32_t kInputFilter = PM_FILT_ACTIVE;
constexpr int kAllChannels = 0xFFFF;

// PortMidi's time function. PortMidi may call it from a thread of its own;
// the real clock is safe there.
PmTimestamp streamTime(void*)
{
    return static_cast<PmTimestamp>(streamClockMs());
}

class PortMidiInput final : public InputStream {
public:
    explicit PortMidiInput(PortMidiStream* stream) : stream_(stream) {}
    ~PortMidiInput() override { Pm_Close(stream_); }
    PortMidiInput(const PortMidiInput&) = delete;
    PortMidiInput& operator=(const PortMidiInput&) = delete;

    int poll() override
    {
        const PmError r = Pm_Poll(stream_);
        if (r < 0)
            return r;
        return r > 0 ? result::GotData : result::NoData;
    }

    int read(Message& out) override
    {
        PmEvent event{};
        const int n = Pm_Read(stream_, &event, 1);
        if (n <= 0)
            return n;
        out.status = Pm_MessageStatus(event.message);
        out.data1 = Pm_MessageData1(event.message);
        out.data2 = Pm_MessageData2(event.message);
        out.timeMs = static_cast<std::uint32_t>(event.timestamp);
        return result::GotData;
    }

private:
    PortMidiStream* stream_;
};

class PortMidiBackend final : public Backend {
public:
    void initialise() override
    {
        std::call_once(once_, [] {
            // Before PortMidi opens the ALSA sequencer, which is what complains.
            silenceAlsaMessages();
            Pm_Initialize();
        });
    }

    int countDevices() override
    {
        initialise();
        const int n = Pm_CountDevices();
        return n > 0 ? n : 0;
    }

    std::optional<DeviceDescription> device(int id) override
    {
        initialise();
        if (id < 0 || id >= countDevices())
            return std::nullopt;
        const PmDeviceInfo* info = Pm_GetDeviceInfo(id);
        if (!info)
            return std::nullopt;
        return DeviceDescription{info->name ? info->name : "", info->input != 0, info->output != 0};
    }

    std::unique_ptr<InputStream> openInput(int id, int bufferSize, int& error) override
    {
        initialise();
        // PortMidi checks these too, but an input that is not there must never
        // reach the host layer.
        const auto d = device(id);
        if (!d || !d->input) {
            error = result::InvalidDeviceId;
            return nullptr;
        }
        PortMidiStream* stream = nullptr;
        const PmError r = Pm_OpenInput(&stream, id, nullptr, bufferSize, streamTime, nullptr);
        if (r < 0 || !stream) {
            error = r < 0 ? r : result::HostError;
            return nullptr;
        }
        Pm_SetFilter(stream, kInputFilter);
        Pm_SetChannelMask(stream, kAllChannels);
        error = 0;
        return std::make_unique<PortMidiInput>(stream);
    }

private:
    std::once_flag once_;
};

} // namespace

std::uint32_t streamClockMs()
{
    static const platform::RealScheduler clock;
    return platform::eventClockMs(clock.nowMicros());
}

Backend& portMidiBackend()
{
    // Never destroyed: streams may still be closed during static destruction.
    static PortMidiBackend* instance = new PortMidiBackend;
    return *instance;
}

} // namespace midi

// PortMidi keeps, and never frees, the strings it reads while looking up the
// default devices at initialisation. A leak checker (the sanitizer build)
// would otherwise fail every run that touches real MIDI.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:find_default_device\n";
}
