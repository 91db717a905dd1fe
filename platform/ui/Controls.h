#pragma once
// Small controls of the toolkit layer over Qt widgets: a picture button whose
// icon is its state, a label with a text colour, a text field with a
// key-down event, and a list of text cells with a cell-click event.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <cstdint>
#include <functional>

#include "platform/TextTable.h"
#include "platform/ui/Graphics.h"

namespace ui {

// Shows only its icon. Icon() returns the very picture object last set, so
// states can be told apart by identity with the kept pictures.
class PictureButton : public QToolButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);
    const Picture* Icon() const { return icon_; }
    void setIcon(const Picture* picture);
    std::function<void()> Action;
    const char* name = "button";

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void showIcon();
    const Picture* icon_ = nullptr;
};

// A radio button that answers a click anywhere in its box, not only on its
// circle and caption.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    QRgb TextColor() const { return color_; }
    void setTextColor(QRgb rgb);
    // A one-line text wider than the label is drawn in a smaller size of
    // its font so that all of it can be read, instead of being cut off.
    void setShrinkToFit(bool on) { shrink_ = on; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb color_ = 0xFF000000;
    bool shrink_ = false;
};

// The key-down handler gets the key's text and the moment the key went
// down (microseconds of the scheduler's clock), and returns true to swallow
// the key. The moment is read as the field's handling starts: the window
// system's time of the key event when it is recent, else the handler's own.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);
    std::function<bool(const QString& key, std::int64_t momentMicros)> KeyDown;
    // Delivers one key press as the window system would, without a time of its own.
    void pressKey(const QString& text);
    // While `when` answers true, every key pressed in the program comes to
    // this field, wherever the keyboard focus is, Tab and Shift+Tab
    // included; only an open pop-up (a menu, a drop-down list) or a modal
    // window keeps its keys.
    void takeAllKeysWhile(std::function<bool()> when);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> takesAllKeys_;
};

class TextTableModel;

// A list control: a table of text cells shown in a view.
class ListBox : public QTableView {
    Q_OBJECT
public:
    ListBox(int columns, QWidget* parent = nullptr);
    ~ListBox() override;
    platform::TextTable& table() { return table_; }
    const platform::TextTable& table() const { return table_; }

    // The list's cell-click event; true when the click was handled.
    std::function<bool(int row, int column, int x, int y)> CellClick;
    const char* name = "list";
    // Starts editing a cell (its column must be editable).
    void EditCell(int row, int column);
    // Delivers a click on a cell as the window system would.
    void clickCell(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    platform::TextTable table_;
    TextTableModel* model_;
};

}  // namespace ui
