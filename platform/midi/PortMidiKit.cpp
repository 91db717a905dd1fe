/*
 * Forwards a small device, stream and event interface to midi::backend(). A stream object owns at
 * most one backend stream: OpenInput fills it, Poll and Read use it, and Close or destruction
 * drops it. Backend messages come out of Read as shared events, and failures as negative codes.
 */
#include "platform/midi/PortMidiKit.h"

#include <utility>

PortMidiDeviceInfoMBS::PortMidiDeviceInfoMBS(int id, QString name, bool input, bool output)
    : id_(id), name_(std::move(name)), input_(input), output_(output)
{
}

PortMidiMBS::PortMidiMBS()
{
    midi::backend().initialise();
}

int PortMidiMBS::CountDevices()
{
    return midi::backend().countDevices();
}

std::shared_ptr<PortMidiDeviceInfoMBS> PortMidiMBS::DeviceInfo(int id)
{
    const auto d = midi::backend().device(id);
    if (!d)
        return nullptr;
    return std::make_shared<PortMidiDeviceInfoMBS>(id, QString::fromStdString(d->name), d->input,
                                                   d->output);
}

// Status and data are cut to one byte each, so 0x190 is kept as 0x90; the timestamp is stored
// whole.
PortMidiEventMBS::PortMidiEventMBS(int status, int data1, int data2, std::uint32_t timestampMs)
    : status_(status & 0xFF), data1_(data1 & 0xFF), data2_(data2 & 0xFF), timestamp_(timestampMs)
{
}

PortMidiStreamMBS::PortMidiStreamMBS() = default;

PortMidiStreamMBS::~PortMidiStreamMBS()
{
    Close();
}

int PortMidiStreamMBS::OpenInput(int id, int bufferSize)
{
    Close();
    // The old stream is already closed here, so a refused size leaves the object empty too.
    if (bufferSize < midi::kMinQueueSize)
        return midi::result::BufferTooSmall;
    if (bufferSize > midi::kMaxQueueSize)
        return midi::result::InsufficientMemory;
    int error = midi::result::HostError;
    auto stream = midi::backend().openInput(id, bufferSize, error);
    // A null stream must never look like success, so a code of 0 or above is replaced by
    // HostError.
    if (!stream)
        return error < 0 ? error : midi::result::HostError;
    stream_ = std::move(stream);
    device_ = id;
    return 0;
}

int PortMidiStreamMBS::DeviceID() const
{
    return stream_ ? device_ : -1;
}

int PortMidiStreamMBS::Poll()
{
    if (!stream_)
        return midi::result::BadPtr;
    const int r = stream_->poll();
    // Any positive answer becomes 1; zero and error codes pass unchanged.
    return r > 0 ? 1 : r;
}

int PortMidiStreamMBS::Read(std::shared_ptr<PortMidiEventMBS>& event)
{
    if (!stream_)
        return midi::result::BadPtr;
    midi::Message m;
    const int r = stream_->read(m);
    if (r <= 0)
        return r;
    event = std::make_shared<PortMidiEventMBS>(m.status, m.data1, m.data2, m.timeMs);
    return 1;
}

void PortMidiStreamMBS::Close()
{
    stream_.reset();
    device_ = -1;
}
