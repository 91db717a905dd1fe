#pragma once
// The program's one menu bar: File (Quit), Help (a title that is itself a
// command), Edit (Undo, Cut, Copy, Paste, Delete, Select All). Entries are
// known by name (their objectName); a window binds a handler to a name.
#include <QHash>
#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <functional>

class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    // The one instance, made on the first request. The main window takes it
    // into its frame; should that window go away, the next request makes a
    // fresh one.
    static MainMenuBar* get();
    MainMenuBar();

    // An entry by name ("FileQuit", "EditSeparator1", "HelpMenu"; a menu's
    // title entry by its menu's name); nullptr for no such entry.
    QAction* item(const QString& name) const;

    // Runs `handler` when the entry of that name is chosen, for as long as
    // `owner` lives. The handler returns whether it handled the command.
    using Handler = std::function<bool()>;
    void bindHandler(const QString& name, QObject* owner, Handler handler);

    // "Cmd+Q" in the menu's notation: the platform's command modifier.
    static QKeySequence shortcutFromText(const QString& text);

private:
    void Untitled0();  // File
    void Untitled1();  // Help
    void Untitled2();  // Edit
    QAction* addEntry(const QString& menuName, const QString& name, const QString& caption,
                      const QString& shortcut);
    void choose(const QString& name);

    struct Binding {
        QPointer<QObject> owner;
        Handler handler;
    };
    QHash<QString, Binding> handlers_;
};
