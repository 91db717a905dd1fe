/*
 * Stores rows of equal width and reports each change of rows or cells through onChange. The data
 * is updated before the call, so a handler sees the new state. A bad cell index throws before
 * anything is changed or reported. Column editability is only a flag for callers: SetCell does not
 * consult it.
 */
#include "platform/TextTable.h"

#include <string>

#include "platform/Failure.h"

namespace platform {

// At least one column is kept, so AddRow has a first cell to fill.
TextTable::TextTable(int columns) : columns_(columns < 1 ? 1 : columns), editable_(columns_, false) {}

void TextTable::AddRow(const QString& first) {
    rows_.emplace_back(columns_);
    rows_.back()[0] = first;
    lastIndex_ = RowCount() - 1;
    if (onChange) onChange({true, lastIndex_, 0});
}

void TextTable::DeleteAllRows() {
    rows_.clear();
    lastIndex_ = -1;
    if (onChange) onChange({true, -1, -1});
}

void TextTable::check(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= columns_)
        throw OutOfBoundsException("cell " + std::to_string(row) + "," + std::to_string(column) +
                                   " outside a list of " + std::to_string(RowCount()) + " rows");
}

QString TextTable::Cell(int row, int column) const {
    check(row, column);
    return rows_[row][column];
}

void TextTable::SetCell(int row, int column, const QString& text) {
    check(row, column);
    rows_[row][column] = text;
    if (onChange) onChange({false, row, column});
}

// An unknown column simply reads as not editable, while setting one throws.
bool TextTable::ColumnEditable(int column) const {
    return column >= 0 && column < columns_ && editable_[column];
}

void TextTable::SetColumnEditable(int column, bool editable) {
    if (column < 0 || column >= columns_) throw OutOfBoundsException("column " + std::to_string(column));
    editable_[column] = editable;
}

}  // namespace platform
