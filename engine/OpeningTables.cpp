/*
 * Fills the Module1 tables that turn group numbers and pitch indexes into pictures, widths, sounds
 * and MIDI notes, and opens the MIDI inputs.
 */
#include "engine/OpeningTables.h"

#include "app/Module1.h"
#include "notation/RhythmGroups.h"
#include "platform/midi/PortMidiKit.h"
#include "resources/Resources.h"

namespace mainwindow {
namespace {

// readMidiTaps passes the same 100 when it opens device 0 itself.
constexpr int kQueueSize = 100;

}  // namespace

void fillRhythmGroupTable() {
    using notation::rhythmGroup;
    // kGroupCount must not exceed 31, the size of both arrays.
    for (int i = 0; i < notation::kGroupCount; ++i)
        Module1::notes[i] = res::picture(QString::fromLatin1(rhythmGroup(i).picture));
    for (int i = 0; i < notation::kGroupCount; ++i) Module1::notespace[i] = rhythmGroup(i).notespace;
}

void fillNoteSounds() {
    // The order is the pitch index, in step with midinote: index 6 is ch here and 72 there.
    Sound* (*const accessors[7])() = {res::c, res::d, res::e, res::f, res::g, res::a, res::ch};
    for (int i = 0; i < 7; ++i) Module1::sounds[i] = accessors[i]();
}

void fillPitchTable() { Module1::midinote = {60, 62, 64, 65, 67, 69, 72}; }

bool scanMidiInputs(PortMidiMBS& midi, std::unique_ptr<PortMidiStreamMBS>& stream) {
    bool anyOpened = false;
    const int count = midi.CountDevices();
    for (int i = 0; i < count; ++i) {
        const auto info = midi.DeviceInfo(i);
        if (!info || !info->HasInput()) continue;
        stream = std::make_unique<PortMidiStreamMBS>();
        // If input 0 opens and input 1 then fails, the result is true while `stream` holds the
        // unopened object of 1.
        if (stream->OpenInput(i, kQueueSize) == 0) anyOpened = true;
    }
    return anyOpened;
}

}  // namespace mainwindow
