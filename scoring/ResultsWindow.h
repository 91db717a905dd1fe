#pragma once
// The results window: the timing graph of the last test and the replay button.
#include <QWidget>

#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"

class resultswin : public QWidget {
    Q_OBJECT
public:
    // The open instance, or a new one, which shows itself at once.
    static resultswin* get();
    // The open instance or nullptr (never creates one).
    static resultswin* current();
    resultswin();
    ~resultswin() override;

    ui::Canvas* Canvas1 = nullptr;
    ui::PictureButton* BevelButton1 = nullptr;

    void Canvas1_Paint(ui::Graphics& g);
    void BevelButton1_Action();
    void Event_Open();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent* event) override;
};
