/*
 * Builds the menu bar and carries out its commands. The constructor runs three builders, which
 * give every entry a name that item() can look up. Commands then take different paths: Help goes
 * through choose() to whatever handler a window has bound to its name, the Edit entries act
 * directly on the widget with the focus, and Quit closes the windows and ends the event loop.
 */
#include "options/MenuBar.h"

#include <QApplication>

#include "options/EditCommands.h"
#include "platform/Failure.h"

MainMenuBar* MainMenuBar::get() {
    static QPointer<MainMenuBar> bar;
    if (!bar) bar = new MainMenuBar;
    return bar;
}

// File, Help and Edit, left to right.
MainMenuBar::MainMenuBar() : QMenuBar(nullptr) {
    Untitled0();
    Untitled1();
    Untitled2();
}

// In Qt's portable notation "Ctrl" means the Command key on macOS and Ctrl elsewhere, so "Cmd+Z"
// is read as "Ctrl+Z". An empty text gives an empty sequence, that is, no shortcut.
QKeySequence MainMenuBar::shortcutFromText(const QString& text) {
    QString qtText = text;
    qtText.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    return QKeySequence(qtText, QKeySequence::PortableText);
}

QAction* MainMenuBar::item(const QString& name) const {
    // The search goes through all descendants, so it also finds entries that belong to a menu
    // rather than to the bar itself.
    for (QAction* action : findChildren<QAction*>())
        if (action->objectName() == name) return action;
    return nullptr;
}

void MainMenuBar::bindHandler(const QString& name, QObject* owner, Handler handler) {
    // A name has one binding: binding it again replaces the earlier owner and handler.
    handlers_.insert(name, Binding{owner, std::move(handler)});
}

void MainMenuBar::choose(const QString& name) {
    const auto it = handlers_.constFind(name);
    if (it == handlers_.constEnd() || !it->owner || !it->handler) return;
    // Runs a copy, because the handler may itself call bindHandler() and so replace the stored
    // function while it is still running.
    const Handler handler = it->handler;
    platform::runHandler("menu", [&] { handler(); });
}

// An entry of a menu, or a separator for the caption "-" (no shortcut at
// all). Every entry stays enabled and visible.
QAction* MainMenuBar::addEntry(const QString& menuName, const QString& name, const QString& caption,
                               const QString& shortcut) {
    QMenu* menu = findChild<QMenu*>(menuName);
    // A menu is found by its object name, so each builder must set that name before it adds the
    // first entry.
    if (!menu) throw platform::NilObjectException("menu " + menuName.toStdString());
    QAction* action = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    action->setObjectName(name);
    if (!action->isSeparator()) {
        action->setShortcut(shortcutFromText(shortcut));
        // The commands work from every window of the program.
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    return action;
}

void MainMenuBar::Untitled0() {
    QMenu* file = addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->menuAction()->setObjectName(QStringLiteral("FileMenu"));
    QAction* quit = addEntry(QStringLiteral("FileMenu"), QStringLiteral("FileQuit"), QStringLiteral("&Quit"),
                             QStringLiteral("Cmd+Q"));
    quit->setMenuRole(QAction::QuitRole);
    // The standard quit: every window closes (the main window's close ends
    // the program), and nothing is saved.
    connect(quit, &QAction::triggered, this, [] {
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    });
}

void MainMenuBar::Untitled1() {
    // A title with no entries: choosing it is the command.
    QAction* help = addAction(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    connect(help, &QAction::triggered, this, [this] { choose(QStringLiteral("HelpMenu")); });
}

void MainMenuBar::Untitled2() {
    using options::EditCommand;
    QMenu* edit = addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    edit->menuAction()->setObjectName(QStringLiteral("EditMenu"));
    struct Entry {
        const char* name;
        const char* caption;
        const char* shortcut;
        EditCommand command;
    };
    const Entry entries[] = {
        {"EditUndo", "&Undo", "Cmd+Z", EditCommand::Undo},
        {"EditSeparator1", "-", "", EditCommand::Undo},
        {"EditCut", "Cu&t", "Cmd+X", EditCommand::Cut},
        {"EditCopy", "&Copy", "Cmd+C", EditCommand::Copy},
        {"EditPaste", "&Paste", "Cmd+V", EditCommand::Paste},
        {"EditClear", "&Delete", "", EditCommand::Delete},
        {"EditSeparator2", "-", "", EditCommand::Undo},
        {"EditSelectAll", "Select &All", "Cmd+A", EditCommand::SelectAll},
    };
    for (const Entry& e : entries) {
        QAction* action = addEntry(QStringLiteral("EditMenu"), QString::fromLatin1(e.name),
                                   QString::fromLatin1(e.caption), QString::fromLatin1(e.shortcut));
        // Separators carry Undo only to fill the field; skipping them here keeps them from being
        // connected to it.
        if (action->isSeparator()) continue;
        // Copied because the table is gone once this function returns. The focus widget, in
        // contrast, is looked up when the entry is chosen, and is null when nothing has the focus.
        const EditCommand command = e.command;
        connect(action, &QAction::triggered, this,
                [command] { options::applyEditCommand(command, QApplication::focusWidget()); });
    }
}
