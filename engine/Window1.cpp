#include "engine/Window1.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "platform/Failure.h"

namespace {
Window1* theWindow = nullptr;
}

Window1* Window1::instance() { return theWindow; }

Window1::Window1() : QWidget(nullptr) {
    theWindow = this;
    Layout();
    CreateControls();
    // The Open handler is an event handler like any other: a failure in it
    // (a data file that cannot be read) ends it there, not the program.
    platform::runHandler("main window open", [this] {
        try {
            Event_Open();
        } catch (const std::exception& e) {
            dataFileNotRead(e.what());
            throw;
        } catch (...) {
            dataFileNotRead("the opening failed");
            throw;
        }
    });
    opened_ = true;
}

Window1::~Window1() {
    if (theWindow == this) theWindow = nullptr;
}

void Window1::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

void Window1::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closing the main window always ends the program, even when closing the
    // MIDI input failed: a program without its window could not be quit.
    if (!platform::runHandler("main window close", [this] { Event_Close(); })) QCoreApplication::exit(0);
}
