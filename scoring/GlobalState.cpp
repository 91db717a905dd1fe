/*
 * Copies field by field between Module1 and value structures, in both directions. What the getters
 * return is a snapshot that later changes to the globals do not reach. The saved-state pair uses
 * the totals pair for the statistics, so a new setting needs a line in each direction here.
 */
#include "scoring/GlobalState.h"

#include "app/Module1.h"

namespace scoring {

Totals globalTotals() {
    // Filled by position: the order must follow the members of Totals.
    return {Module1::totaltests, Module1::totalnotes, Module1::totalaccuracy,
            Module1::correct,    Module1::almost,     Module1::miss};
}

void setGlobalTotals(const Totals& t) {
    Module1::totaltests = t.totaltests;
    Module1::totalnotes = t.totalnotes;
    Module1::totalaccuracy = t.totalaccuracy;
    Module1::correct = t.correct;
    Module1::almost = t.almost;
    Module1::miss = t.miss;
}

SavedState globalSavedState(bool listenplay) {
    SavedState s;
    s.totals = globalTotals();
    s.midiinput = Module1::midiinput;
    s.earlychange = Module1::earlychange;
    s.listenplay = listenplay;
    s.tickspeed = Module1::tickspeed;
    s.playmidinotes = Module1::playmidinotes;
    s.reptest = Module1::reptest;
    return s;
}

void setGlobalSavedState(const SavedState& s) {
    setGlobalTotals(s.totals);
    Module1::midiinput = s.midiinput;
    Module1::earlychange = s.earlychange;
    Module1::tickspeed = s.tickspeed;
    Module1::playmidinotes = s.playmidinotes;
    Module1::reptest = s.reptest;
}

}  // namespace scoring
