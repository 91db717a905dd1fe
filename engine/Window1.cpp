#include "engine/Window1.h"

#include <QCloseEvent>

#include "platform/Failure.h"

namespace {
Window1* theWindow = nullptr;
}

Window1* Window1::instance() { return theWindow; }

Window1::Window1() : QWidget(nullptr) {
    theWindow = this;
    Layout();
    CreateControls();
    Event_Open();
    opened_ = true;
}

Window1::~Window1() {
    if (theWindow == this) theWindow = nullptr;
}

void Window1::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

void Window1::closeEvent(QCloseEvent* event) {
    event->accept();
    platform::runHandler("main window close", [this] { Event_Close(); });
}
