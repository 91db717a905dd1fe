/*
 * Builds and manages two separate top-level windows, the help text and the About box. For each, a
 * file-level pointer holds the open instance: get() fills it, current() reads it, and the close
 * event or the destructor empties it. The Help button in the About box leads from one to the
 * other. Both windows are deleted after closing, so a caller should ask get() or current() again
 * rather than keep a pointer.
 */
#include "options/InfoWindows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "options/HelpText.h"
#include "platform/Failure.h"
#include "resources/Resources.h"

namespace {
// A window counts as open from its creation until it is closed; the next
// request after a close makes a fresh one.
helpwin* theHelp = nullptr;
about* theAbout = nullptr;

// Stored texts separate lines with carriage returns; widgets want newlines.
QString shownLines(QString stored) { return stored.replace(QChar(13), QChar(10)); }

// show() does nothing for a window that is already visible, so the other two calls are needed to
// bring one back from behind other windows.
void showInFront(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

using res::formPixelFont;

// Changes only the blocks that exist now, so it must run after the text is set. At 150 each line
// takes one and a half times its normal height; merging leaves the other block properties as they
// were.
void setLineSpacing(QTextEdit& edit, qreal percent) {
    QTextCursor cursor(edit.document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
}
}  // namespace

// ---- help window ---------------------------------------------------------------

helpwin* helpwin::get() {
    // Only a new window is shown here. One that is already open is returned where it stands, so a
    // caller who wants it in front calls Show() as well.
    if (!theHelp) {
        theHelp = new helpwin;
        theHelp->Show();
    }
    return theHelp;
}

helpwin* helpwin::current() { return theHelp; }

helpwin::helpwin() : QWidget(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    res::installFonts();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Help"));
    setMinimumSize(0, 0);
    setMaximumSize(32000, 32000);
    resize(658, 406);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    // The text keeps its margins (20 left and right, 10 top, 30 bottom)
    // as the window is resized.
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(20, 10, 20, 30);
    TextArea1 = new QTextEdit(this);
    TextArea1->setObjectName(QStringLiteral("TextArea1"));
    frame->addWidget(TextArea1);
    TextArea1->setReadOnly(true);
    TextArea1->setFrameShape(QFrame::NoFrame);
    TextArea1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextArea1->setLineWrapMode(QTextEdit::WidgetWidth);
    TextArea1->setTabChangesFocus(true);
    TextArea1->setFocusPolicy(Qt::StrongFocus);
    TextArea1->setFont(formPixelFont("Arial", 16));
    QPalette tp = TextArea1->palette();
    tp.setColor(QPalette::Text, Qt::black);
    tp.setColor(QPalette::Base, Qt::white);
    // The selection is hidden while the text does not have the focus.
    tp.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    tp.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    TextArea1->setPalette(tp);
    TextArea1->setPlainText(shownLines(options::helpText()));
    setLineSpacing(*TextArea1, 150);
    TextArea1->moveCursor(QTextCursor::Start);
}

helpwin::~helpwin() {
    // Covers a window deleted without being closed. The comparison matters after a close: by the
    // time the old window is destroyed, a new one may already be stored, and that pointer must
    // stay.
    if (theHelp == this) theHelp = nullptr;
}

void helpwin::Show() { showInFront(this); }

void helpwin::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Qt deletes the closed window later, from the event loop. Emptying the pointer now makes a
    // get() in between build a new window instead of returning the one about to go. A refused
    // close keeps the pointer.
    if (event->isAccepted() && theHelp == this) theHelp = nullptr;
}

// ---- About window ---------------------------------------------------------------

about* about::get() {
    if (!theAbout) {
        theAbout = new about;
        theAbout->Show();
    }
    return theAbout;
}

about* about::current() { return theAbout; }

QString about::labelText() {
    const QStringList lines = {
        QStringLiteral("Beatlark version " BEATLARK_VERSION),
        QString(),
        QStringLiteral("Made by " BEATLARK_DEVELOPER),
        QStringLiteral("Updates are available from:"),
        QStringLiteral(BEATLARK_UPDATE_URL),
    };
    return lines.join(QChar(13));
}

about::about() : QWidget(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    res::installFonts();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About Beatlark"));
    // The children are placed by coordinates, not by a layout, so the size is fixed to match them.
    // The button is centred: (408 - 80) / 2 gives its left edge, 164.
    setFixedSize(408, 234);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(52, 30, 309, 112);
    Label1->setFont(res::formFont(QStringLiteral("System")));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    Label1->setFocusPolicy(Qt::NoFocus);
    Label1->setText(shownLines(labelText()));

    PushButton1 = new QPushButton(QStringLiteral("Help"), this);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(164, 173, 80, 20);
    PushButton1->setFont(res::formFont(QStringLiteral("System")));
    // A QDialog acts on its default button by itself; in this plain widget keyPressEvent() does
    // the pressing.
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this,
            [this] { platform::runHandler("about Help", [this] { PushButton1_Action(); }); });
}

about::~about() {
    if (theAbout == this) theAbout = nullptr;
}

void about::Show() { showInFront(this); }

void about::PushButton1_Action() {
    helpwin::get()->Show();
    // Closing only schedules the deletion, so the button's click can still finish inside this
    // window.
    about::get()->close();
}

void about::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && theAbout == this) theAbout = nullptr;
}

// Return and Enter press the default button, "Help".
void about::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PushButton1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
