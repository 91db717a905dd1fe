/*
 * Applies the tolerance passes to the window's answer key, with Module1::skillcorrect as their
 * number, and runs them again when a cell in the tap column is clicked.
 */
#include "engine/Window1.h"

#include "app/Module1.h"
#include "platform/Failure.h"
#include "scoring/Correction.h"

void Window1::correctnotelist() {
    ui::ListBox& key = platform::deref(notelist, "notelist");
    scoring::correctTaps(key.table(), Module1::skillcorrect, ts(60) * beatsinbar * 2);
}

bool Window1::notelist_CellClick(int row, int column, int, int) {
    if (column != 1) return false;
    ui::ListBox& key = platform::deref(notelist, "notelist");
    key.table().SetColumnEditable(1, true);
    key.EditCell(row, 1);
    correctnotelist();
    return true;
}
