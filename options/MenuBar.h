#pragma once
// The program's one menu bar: File (Quit), Help (a title that is a command),
// Edit (Undo, Cut, Copy, Paste, Delete, Select All).
#include <QMenuBar>

class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    // The one instance, made on the first request.
    static MainMenuBar* get();
    MainMenuBar();
};
