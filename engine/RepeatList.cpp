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
    // Every later beat up to the one of the last note: the group whose first
    // note (the row that carries its number) lies within the beat, which
    // need not be on the beat itself; a crotchet rest where none begins.
    const double last = onset(n - 1);
    int i = 1;
    for (double beat = step; beat <= last; beat += step) {
        while (i < n && onset(i) < beat) ++i;
        QString group = QStringLiteral("1");
        for (int r = i; r < n && onset(r) < beat + step; ++r) {
            if (!key.Cell(r, 4).isEmpty()) {
                group = key.Cell(r, 4);
                break;
            }
        }
        list.AddRow(group);
    }
}

void Window1::BevelButton5_Action() {
    Module1::retest = false;
    deref(BevelButton1, "start button").setIcon(res::go());
    deref(retestlist, "repeat list").table().DeleteAllRows();
}
