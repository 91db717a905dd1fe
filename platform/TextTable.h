#pragma once
// A list control's content: rows of text cells. Reading or writing a cell
// outside the rows throws OutOfBoundsException, which a handler can catch.
#include <QString>
#include <functional>
#include <vector>

namespace platform {

class TextTable {
public:
    explicit TextTable(int columns = 1);

    int ColumnCount() const { return columns_; }
    int RowCount() const { return int(rows_.size()); }
    // The index of the row added last; -1 when there is none.
    int LastIndex() const { return lastIndex_; }

    // Appends a row whose first cell is `first`; the others are empty.
    void AddRow(const QString& first = {});
    void DeleteAllRows();
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);

    // Whether the player may edit the cells of a column.
    bool ColumnEditable(int column) const;
    void SetColumnEditable(int column, bool editable);

    // Told of every change: rows == true when rows were added or deleted,
    // else (row, column) is the cell that changed.
    struct Change { bool rows; int row; int column; };
    std::function<void(const Change&)> onChange;

private:
    void check(int row, int column) const;
    int columns_;
    int lastIndex_ = -1;
    std::vector<std::vector<QString>> rows_;
    std::vector<bool> editable_;
};

}  // namespace platform
