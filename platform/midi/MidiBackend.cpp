/*
 * Holds one unowned pointer that overrides PortMidi; backend() checks it on each call, so changes
 * apply at once.
 */
#include "platform/midi/MidiBackend.h"

#include "platform/midi/PortMidiBackend.h"

namespace midi {

namespace {
Backend* installed = nullptr;
} // namespace

Backend& backend()
{
    if (installed)
        return *installed;
    return portMidiBackend();
}

void setBackend(Backend* b)
{
    installed = b;
}

Backend* installedBackend()
{
    return installed;
}

} // namespace midi
