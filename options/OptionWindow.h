#pragma once
// The options window: every control writes its setting at once.
#include <QDialog>

class optionwin : public QDialog {
    Q_OBJECT
public:
    // The open instance, or a new one (its opening runs when it is made).
    static optionwin* get();
    // True while an instance exists (for tests).
    static bool exists();
    optionwin();
    ~optionwin() override;
    // Shows the window modally; returns when the player closes it.
    void ShowModal();
    // Closes the window; the instance goes away.
    void Close();
};
