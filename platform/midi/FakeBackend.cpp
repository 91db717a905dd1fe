/*
 * Simulates MIDI devices in one State shared by the backend and the streams it opens. openInput
 * hands out a stream holding just a weak reference and a device id; push fills that device's queue
 * and the stream's read empties it from the front. Streams look their device up by id on each call
 * instead of keeping a pointer, because adding a device can move the vector's elements.
 */
#include "platform/midi/FakeBackend.h"

namespace midi {

namespace {

FakeBackend::Device* deviceIn(FakeBackend::State& state, int id)
{
    if (id < 0 || id >= static_cast<int>(state.devices.size()))
        return nullptr;
    return &state.devices[static_cast<std::size_t>(id)];
}

class FakeInput final : public InputStream {
public:
    FakeInput(std::weak_ptr<FakeBackend::State> state, int id) : state_(std::move(state)), id_(id) {}

    ~FakeInput() override
    {
        auto state = state_.lock();
        if (!state)
            return;
        // No null check is needed: openInput makes streams only for ids it has found, and devices
        // are never removed. Going through deviceIn rather than live() lets an unplugged device be
        // closed and counted too.
        FakeBackend::Device* d = deviceIn(*state, id_);
        d->open = false;
        d->queue.clear();
        d->overflow = false;
        ++d->closeCount;
        state->journal.push_back("close " + std::to_string(id_));
    }

    int poll() override
    {
        FakeBackend::Device* d = live();
        if (!d)
            return result::HostError;
        // A pending overflow counts as data, so a caller that polls first still goes on to the
        // read that reports it.
        return d->queue.empty() && !d->overflow ? result::NoData : result::GotData;
    }

    int read(Message& out) override
    {
        FakeBackend::Device* d = live();
        if (!d)
            return result::HostError;
        // The loss is reported once, ahead of the queue. With a queue size of 2 and three pushes,
        // the reads give BufferOverflow, the first two messages, then NoData.
        if (d->overflow) {
            d->overflow = false;
            return result::BufferOverflow;
        }
        if (d->queue.empty())
            return result::NoData;
        out = d->queue.front();
        d->queue.pop_front();
        return result::GotData;
    }

private:
    FakeBackend::Device* live()
    {
        auto state = state_.lock();
        if (!state)
            return nullptr;
        FakeBackend::Device* d = deviceIn(*state, id_);
        return d->present ? d : nullptr;
    }

    std::weak_ptr<FakeBackend::State> state_;
    int id_;
};

} // namespace

// previous_ is taken before the body installs this object; the other way round the destructor
// would put back a pointer to itself.
FakeBackend::FakeBackend() : state_(std::make_shared<State>()), previous_(installedBackend())
{
    setBackend(this);
}

FakeBackend::~FakeBackend()
{
    // A backend installed since then stays in place.
    if (installedBackend() == this)
        setBackend(previous_);
}

int FakeBackend::addInput(const std::string& name, bool opens)
{
    return addDevice(name, true, false, opens);
}

int FakeBackend::addOutput(const std::string& name)
{
    return addDevice(name, false, true);
}

int FakeBackend::addDevice(const std::string& name, bool input, bool output, bool opens)
{
    Device d;
    d.description = {name, input, output};
    d.opens = opens;
    state_->devices.push_back(std::move(d));
    return static_cast<int>(state_->devices.size()) - 1;
}

int FakeBackend::addWithoutInfo()
{
    const int id = addDevice("", true, false, false);
    state_->devices.back().listed = false;
    return id;
}

bool FakeBackend::push(int id, int status, int data1, int data2, std::uint32_t timeMs)
{
    Device* d = deviceIn(*state_, id);
    if (!d || !d->open || !d->present)
        return false;
    if (static_cast<int>(d->queue.size()) >= d->queueSize) {
        d->overflow = true;
        return false;
    }
    // Each value is cut to its low byte, so a status of 400 is queued as 144.
    d->queue.push_back({status & 0xFF, data1 & 0xFF, data2 & 0xFF, timeMs});
    return true;
}

void FakeBackend::unplug(int id)
{
    // The open flag and the queue stay as they are; the stream still has to be closed.
    if (Device* d = deviceIn(*state_, id))
        d->present = false;
}

const FakeBackend::Device* FakeBackend::find(int id) const
{
    return deviceIn(*state_, id);
}

bool FakeBackend::isOpen(int id) const
{
    return field(id, &Device::open);
}

int FakeBackend::openCount(int id) const
{
    return field(id, &Device::openCount);
}

int FakeBackend::closeCount(int id) const
{
    return field(id, &Device::closeCount);
}

int FakeBackend::openAttempts(int id) const
{
    return field(id, &Device::attempts);
}

int FakeBackend::queueSize(int id) const
{
    return field(id, &Device::queueSize);
}

int FakeBackend::waiting(int id) const
{
    const Device* d = find(id);
    return d ? static_cast<int>(d->queue.size()) : 0;
}

int FakeBackend::initialiseCount() const
{
    return state_->initialised;
}

std::vector<std::string> FakeBackend::journal() const
{
    return state_->journal;
}

void FakeBackend::initialise()
{
    ++state_->initialised;
}

int FakeBackend::countDevices()
{
    return static_cast<int>(state_->devices.size());
}

std::optional<DeviceDescription> FakeBackend::device(int id)
{
    const Device* d = find(id);
    if (!d || !d->listed)
        return std::nullopt;
    return d->description;
}

std::unique_ptr<InputStream> FakeBackend::openInput(int id, int bufferSize, int& error)
{
    Device* d = deviceIn(*state_, id);
    // Counted before the checks, so refused opens are included; an unknown id has no counter and
    // leaves just its journal entry.
    if (d)
        ++d->attempts;
    // This test comes first, so a device that is unplugged while still open gives InvalidDeviceId,
    // not HostError.
    if (!d || !d->description.input || d->open) {
        error = result::InvalidDeviceId;
    } else if (!d->opens || !d->present) {
        error = result::HostError;
    } else {
        d->open = true;
        ++d->openCount;
        d->queueSize = bufferSize;
        d->queue.clear();
        d->overflow = false;
        error = 0;
        state_->journal.push_back("open " + std::to_string(id));
        return std::make_unique<FakeInput>(state_, id);
    }
    state_->journal.push_back("open " + std::to_string(id) + " failed");
    return nullptr;
}

} // namespace midi
