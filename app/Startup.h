#pragma once
// Brings the program up: state, application object, toolkit, main window,
// then the event loop until the main window closes.
namespace beatlark {
int run(int argc, char** argv);
}
