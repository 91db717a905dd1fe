#include "scoring/ResultsWindow.h"

#include <QCloseEvent>

// Placeholder until the results window lands.
namespace {
resultswin* theResults = nullptr;
}

resultswin* resultswin::get() {
    if (!theResults) {
        theResults = new resultswin;
        theResults->show();
    }
    return theResults;
}
resultswin* resultswin::current() { return theResults; }
resultswin::resultswin() : QWidget(nullptr) {
    setAttribute(Qt::WA_DeleteOnClose);
    resize(652, 478);
    Canvas1 = new ui::Canvas(this);
    BevelButton1 = new ui::PictureButton(this);
}
resultswin::~resultswin() {
    if (theResults == this) theResults = nullptr;
}
void resultswin::Canvas1_Paint(ui::Graphics&) {}
void resultswin::BevelButton1_Action() {}
void resultswin::Event_Open() {}
void resultswin::Event_Close() {}
void resultswin::closeEvent(QCloseEvent* e) {
    Event_Close();
    e->accept();
}
