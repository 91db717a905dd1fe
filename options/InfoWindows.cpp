#include "options/InfoWindows.h"

// Placeholder until the help and About windows land.
namespace {
helpwin* theHelp = nullptr;
about* theAbout = nullptr;
}

helpwin* helpwin::get() {
    if (!theHelp) theHelp = new helpwin;
    return theHelp;
}
helpwin::helpwin() { setAttribute(Qt::WA_DeleteOnClose); }
helpwin::~helpwin() {
    if (theHelp == this) theHelp = nullptr;
}
void helpwin::Show() {
    show();
    raise();
}

about* about::get() {
    if (!theAbout) theAbout = new about;
    return theAbout;
}
about::about() { setAttribute(Qt::WA_DeleteOnClose); }
about::~about() {
    if (theAbout == this) theAbout = nullptr;
}
void about::Show() {
    show();
    raise();
}
