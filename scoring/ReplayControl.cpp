#include "scoring/ReplayControl.h"

#include "app/Module1.h"
#include "engine/LookAhead.h"
#include "engine/TestSignals.h"
#include "engine/Window1.h"
#include "platform/Failure.h"
#include "platform/Scheduler.h"
#include "platform/TextNumbers.h"
#include "platform/audio/Sound.h"
#include "resources/Resources.h"

namespace scoring {

std::optional<int> rowNote(const platform::TextTable& key, int row) {
    if (row < 0 || row >= key.RowCount()) return std::nullopt;
    const std::int64_t p = platform::truncToInt(platform::Val(key.Cell(row, 3)));
    if (p < 0 || p >= std::int64_t(Module1::midinote.size())) return std::nullopt;
    return int(Module1::midinote[std::size_t(p)]);
}

void startReplay(Window1& main) {
    platform::deref(main.Slider1, "tempo slider").setEnabled(false);
    Module1::countin = true;
    main.notecount = 0;
    main.startofnote = 0;
    main.pagenumber = 0;
    // The tick's first run comes after this handler, so the rest of the
    // reset is in place by then.
    main.replaytimer.setEnabled(true);
    Module1::metcount = 0;
    Module1::allnotes = 0;
    main.notessofar = 0;
    main.notesplayedsofar = 0;
    main.lastnotesounded = 0;
    // The replay's time axis begins at the first tick far enough ahead for
    // its downbeat (it has no count-in) and the taps at its start to be
    // heard on their ticks; the beats after it follow the same grid.
    const std::int64_t origin = platform::ticksFromMicros(engine::horizonMicros());
    engine::playClick(res::hi(), origin);
    Module1::startruntime = origin;
    main.continuoustime = origin;
    main.lastticktime = 0;
    main.newtick = 0;
    main.rowsqueued = 0;
    main.metronome.start(origin, main.replaymetts(60), main.beatsinbar);
    engine::queueReplaySounds(main);
}

void stopReplay(Window1& main) {
    main.replaytimer.setEnabled(false);
    engine::cancelPlannedSounds(main);
    platform::deref(main.Slider1, "tempo slider").setEnabled(true);
    // The tick switches every note off before it sounds a row, so only the
    // row sounded last can still ring.
    const auto& key = platform::deref(main.notelist, "answer key").table();
    if (auto note = rowNote(key, int(main.lastnotesounded - 1))) main.NotePlayer1.PlayNote(*note, 0);
}

}  // namespace scoring
