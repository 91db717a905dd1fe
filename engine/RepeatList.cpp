// The repeat list: the rhythm group of every beat of the last completed test,
// so that the next test can show the same bars again.
#include "app/Module1.h"
#include "engine/Window1.h"
#include "platform/Failure.h"
#include "platform/TextNumbers.h"
#include "resources/Resources.h"

using platform::deref;

void Window1::setrepeat() {
    const auto& key = deref(notelist, "answer key").table();
    auto& list = deref(retestlist, "repeat list").table();
    const int n = key.RowCount();
    const double step = double(ts(60));
    if (n == 0 || step <= 0) {
        Module1::retest = false;
        return;
    }
    list.DeleteAllRows();
    list.AddRow(QStringLiteral("0"));  // every test opens with a crotchet
    auto onset = [&](int row) { return platform::Val(key.Cell(row, 0)); };
    double beat = 0;
    int i = 0;
    do {
        beat += step;
        do {
            if (++i > n - 1) return;  // no note at or after this beat: done
        } while (onset(i) < beat);
        if (onset(i) == beat) {
            list.AddRow(key.Cell(i, 4));
        } else {
            // No note starts on this beat: a crotchet rest, and the same row
            // is looked at again for the next beat.
            list.AddRow(QStringLiteral("1"));
            --i;
        }
    } while (i != n - 1);
}

void Window1::BevelButton5_Action() {
    Module1::retest = false;
    deref(BevelButton1, "start button").setIcon(res::go());
    deref(retestlist, "repeat list").table().DeleteAllRows();
}
