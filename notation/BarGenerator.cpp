// The notation canvas's paint handler: the count-in text before a test, the
// cover while none runs, and during a test one generated bar per request.
#include "notation/BarGenerator.h"

#include "app/Beatlark.h"
#include "app/Module1.h"
#include "engine/Window1.h"
#include "notation/NotationDrawing.h"
#include "notation/RhythmGroups.h"
#include "platform/Failure.h"
#include "platform/TextNumbers.h"

namespace notation {

std::int64_t chooseGroup(const BeatChoice& c, platform::Random& random) {
    if (c.repeated) return *c.repeated;
    if (c.fixedCrotchet) return 0;
    std::int64_t n = random.InRange(c.stlevel, c.level);
    if (double(c.beatStart - c.lastOnset) > double(c.beatTicks)) {
        // No note began in the previous beat: no crotchet rest numbered 1 now.
        while (n == 1) n = random.InRange(c.stlevel, c.level);
    }
    return n;
}

}  // namespace notation

void Window1::Canvas1_Paint(ui::Graphics& g) {
    using platform::Str;
    using platform::Val;
    const double scale = 0.25;
    Integer lastbeat = beatsinbar;
    Integer xpos = 0;
    Integer prevnote = 0;

    if (prestarttimer.Enabled()) {
        notation::drawCountIn(g, beatsinbar);
        return;
    }
    if (!Timer1.Enabled()) {
        notation::drawCover(g);
        return;
    }

    // Page set-up: the first bar is drawn during the count-in as page 0.
    if (!Module1::countin && pagenumber != bars) pagenumber += 1;
    notesinbar = 0;
    if (pagenumber == bars - 1) lastbeat = beatsinbar - 1;

    platform::TextTable& key = notelist->table();
    platform::TextTable& repeatList = retestlist->table();
    platform::Random& random = platform::deref(App().Randomizer, "no random generator");

    // The page is drawn once all its groups are known, so that it can be
    // fitted to the canvas; a failing beat still shows the groups before it.
    std::vector<notation::PlacedGroup> page;
    auto place = [&page](const Picture* picture, Integer at) {
        ui::pictureWidth(picture);  // a nil picture ends the repaint here
        page.push_back({picture, at});
    };
    try {
        for (Integer beatnumber = 1; beatnumber <= lastbeat; ++beatnumber) {
            notation::BeatChoice choice;
            if (Module1::retest) {
                // A repeat list shorter than the test (its settings changed while
                // the repeat was pending) leaves the missing beats to the normal rules.
                if (refreshrow < repeatList.RowCount()) {
                    const Integer n = platform::truncToInt(Val(repeatList.Cell(int(refreshrow), 0)));
                    if (notation::isRhythmGroup(n)) choice.repeated = n;
                }
                refreshrow += 1;
            }
            choice.fixedCrotchet = (pagenumber == bars - 1 && beatnumber == beatsinbar - 1) || key.RowCount() == 0;
            choice.beatTicks = ts(60);
            choice.beatStart = ts(60) * pagenumber + startofnote;
            if (key.RowCount() > 0) choice.lastOnset = platform::truncToInt(Val(key.Cell(key.LastIndex(), 0)));
            choice.stlevel = Module1::stlevel;
            choice.level = Module1::level;
            const Integer groupnumber = notation::chooseGroup(choice, random);

            place(Module1::notes.at(groupnumber), xpos);

            const auto& group = notation::rhythmGroup(int(groupnumber));
            bool first = true;
            for (int o : group.onsets) {
                const Integer onset = (o == 0 ? 0 : ts(o)) + ts(60) * pagenumber + startofnote;
                key.AddRow(Str(onset));
                const int row = key.LastIndex();
                key.SetCell(row, 3, createnote(prevnote));
                if (first) key.SetCell(row, 4, Str(groupnumber));
                first = false;
                prevnote = platform::truncToInt(Val(key.Cell(row, 3)));
            }
            if (beatnumber != lastbeat) startofnote += ts(60);
            notesinbar += Integer(group.onsets.size());

            xpos = notation::advancePen(xpos, Module1::notespace.at(groupnumber), scale);
        }

        notessofar += notesinbar;
        if (pagenumber == bars - 1) place(Module1::notes.at(1), xpos);  // the closing rest
    } catch (...) {
        notation::drawPage(g, page, scale);
        throw;
    }
    notation::drawPage(g, page, scale);
}
