/*
 * Turns Qt's clicks, key presses and paint requests into the callbacks and drawing of the
 * toolkit's buttons, labels, text fields and lists. Action, KeyDown and CellClick run through
 * platform::runHandler, and a key or cell press that its callback does not claim goes on to Qt's
 * own handling. A list's view and its text table are joined by a model that passes table changes
 * to the view and edits in the view back to the table.
 */
#include "platform/ui/Controls.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/EventTime.h"
#include "platform/Failure.h"
#include "platform/Scheduler.h"

namespace ui {

// ---- PictureButton ----------------------------------------------------------

PictureButton::PictureButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setStyleSheet(QStringLiteral("QToolButton { background: #FFFFFF; border: none; }"));
    connect(this, &QToolButton::clicked, this, [this] {
        if (Action) platform::runHandler(name, Action);
    });
}

// Only the pointer is kept, and each resize scales from it again, so the picture must outlive its
// use by the button.
void PictureButton::setIcon(const Picture* picture) {
    icon_ = picture;
    showIcon();
}

void PictureButton::resizeEvent(QResizeEvent* e) {
    QToolButton::resizeEvent(e);
    showIcon();
}

void PictureButton::showIcon() {
    if (!icon_ || icon_->isNull()) {
        QToolButton::setIcon(QIcon());
        return;
    }
    // Four units stay free in each direction. The picture is scaled to physical pixels and then
    // tagged with the ratio to stay sharp: a 44 by 44 button at ratio 2 turns a square picture
    // into 80 by 80 pixels, shown as 40 by 40.
    const QSize room = size() - QSize(4, 4);
    QImage scaled = icon_->scaled(room * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatioF());
    // The same picture in every mode: a disabled button shows its own
    // (lighter) picture, not one that Qt fades further.
    const QPixmap shown = QPixmap::fromImage(scaled);
    QIcon icon(shown);
    icon.addPixmap(shown, QIcon::Disabled);
    QToolButton::setIcon(icon);
    setIconSize(scaled.deviceIndependentSize().toSize());
}

// ---- Label -------------------------------------------------------------------

Label::Label(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void Label::setTextColor(QRgb rgb) {
    // The alpha byte is forced to opaque, so 0x00FF0000 is stored, and returned by TextColor(), as
    // 0xFFFF0000.
    color_ = rgb | 0xFF000000;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(color_));
    setPalette(p);
}

void Label::paintEvent(QPaintEvent* event) {
    const QRect room = contentsRect();
    const int needed = fontMetrics().horizontalAdvance(text());
    // The test for a needed width of 0 or less also protects the division below.
    if (!shrink_ || needed <= room.width() || needed <= 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (autoFillBackground()) painter.fillRect(rect(), palette().window());
    QFont f = font();
    // A text 200 wide in a room of 150 gives 0.75, so a 16 pixel font is drawn at 12. A font sized
    // in points reports a pixel size of -1 and takes the second branch.
    const qreal factor = qreal(room.width()) / qreal(needed);
    if (f.pixelSize() > 0) f.setPixelSize(std::max(1, int(f.pixelSize() * factor)));
    else f.setPointSizeF(std::max(1.0, f.pointSizeF() * factor));
    painter.setFont(f);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(room, int(alignment()) | Qt::TextSingleLine, text());
}

// ---- TextField -----------------------------------------------------------------

TextField::TextField(QWidget* parent) : QLineEdit(parent) {}

namespace {
// A modifier pressed on its own (Shift, Control, Alt...) is no key of its own.
bool modifierOnly(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr:
    case Qt::Key_Meta: case Qt::Key_Super_L: case Qt::Key_Super_R: case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R: case Qt::Key_CapsLock: case Qt::Key_NumLock: case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}
}  // namespace

void TextField::keyPressEvent(QKeyEvent* event) {
    // Read first: whatever the handler does later cannot move the moment.
    const std::int64_t moment = platform::eventMoment(platform::scheduler().nowMicros(),
                                                      std::uint32_t(event->timestamp()));
    // Starts false, so a lone modifier, or a key with no handler set, goes on to normal editing.
    bool swallowed = false;
    if (KeyDown && !modifierOnly(event)) {
        const QString key = event->text();
        platform::runHandler("key down", [&] { swallowed = KeyDown(key, moment); });
    }
    if (swallowed) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// The filter sits on the application, so it sees events before their receivers do. Replacing one
// condition by another does not install it again; an empty condition leaves it installed but idle.
void TextField::takeAllKeysWhile(std::function<bool()> when) {
    if (!takesAllKeys_) qApp->installEventFilter(this);
    takesAllKeys_ = std::move(when);
}

bool TextField::eventFilter(QObject* watched, QEvent* event) {
    // Qt also delivers a key press to the native window object; taking only the widget's delivery
    // handles the key once and makes the cast below valid.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    if (!takesAllKeys_ || !takesAllKeys_()) return false;
    const QWidget* target = static_cast<QWidget*>(watched);
    if (target->window()->windowType() == Qt::Popup || QApplication::activeModalWidget()) return false;
    // Taken before the receiver's own handling, which would move the focus
    // on Tab, and marked handled so that it does not go on to the parents.
    auto* key = static_cast<QKeyEvent*>(event);
    // Called directly instead of being sent as an event, so the filter does not meet the same key
    // again.
    keyPressEvent(key);
    key->accept();
    return true;
}

void TextField::pressKey(const QString& text) {
    // The key code only has to be no modifier, or KeyDown would be skipped; the handler itself
    // sees just the text.
    QKeyEvent press(QEvent::KeyPress, text.isEmpty() ? 0 : Qt::Key_A, Qt::NoModifier, text);
    keyPressEvent(&press);
}

// ---- ListBox -------------------------------------------------------------------

class TextTableModel : public QAbstractTableModel {
public:
    // Takes the table's onChange callback for itself. A change of rows resets the whole model,
    // which also clears the view's selection; any other change refreshes a single cell.
    explicit TextTableModel(platform::TextTable& t, QObject* parent) : QAbstractTableModel(parent), t_(t) {
        t_.onChange = [this](const platform::TextTable::Change& c) {
            if (c.rows) {
                beginResetModel();
                endResetModel();
            } else {
                const QModelIndex i = index(c.row, c.column);
                emit dataChanged(i, i);
            }
        };
    }
    ~TextTableModel() override { t_.onChange = nullptr; }
    // The table is flat: a valid parent is a cell, and cells have no children.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : t_.RowCount(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : t_.ColumnCount(); }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        return t_.Cell(i.row(), i.column());
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (!i.isValid() || role != Qt::EditRole) return false;
        t_.SetCell(i.row(), i.column(), v.toString());
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (t_.ColumnEditable(i.column())) f |= Qt::ItemIsEditable;
        return f;
    }

private:
    platform::TextTable& t_;
};

ListBox::ListBox(int columns, QWidget* parent) : QTableView(parent), table_(columns) {
    model_ = new TextTableModel(table_, this);
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    // No click or key opens an editor by itself; editing starts through EditCell.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setDefaultSectionSize(columns > 1 ? 38 : 34);
}

ListBox::~ListBox() { setModel(nullptr); }

void ListBox::EditCell(int row, int column) {
    const QModelIndex i = model_->index(row, column);
    // The model gives an invalid index for a cell that does not exist, such as row 3 of 3 rows, so
    // this throws before the current cell moves.
    if (!i.isValid()) throw platform::OutOfBoundsException("cell outside the list");
    setCurrentIndex(i);
    edit(i);
}

// Calls the handler with position (0, 0) inside the cell; it neither checks that the cell exists
// nor falls back to Qt's selection.
void ListBox::clickCell(int row, int column) {
    bool handled = false;
    if (CellClick) platform::runHandler(name, [&] { handled = CellClick(row, column, 0, 0); });
    (void)handled;
}

// The handler gets the position relative to the cell: a press at x 45 in a cell starting at 38
// arrives as 7. A handled press skips Qt's selection; a press outside the cells goes straight to
// Qt.
void ListBox::mousePressEvent(QMouseEvent* event) {
    const QModelIndex i = indexAt(event->position().toPoint());
    if (i.isValid() && CellClick) {
        const QRect r = visualRect(i);
        const QPoint p = event->position().toPoint() - r.topLeft();
        bool handled = false;
        platform::runHandler(name, [&] { handled = CellClick(i.row(), i.column(), p.x(), p.y()); });
        if (handled) {
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

}  // namespace ui
