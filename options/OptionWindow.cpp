#include "options/OptionWindow.h"

// Placeholder until the options window lands.
namespace {
optionwin* theOptions = nullptr;
}

optionwin* optionwin::get() {
    if (!theOptions) theOptions = new optionwin;
    return theOptions;
}
bool optionwin::exists() { return theOptions != nullptr; }
optionwin::optionwin() : QDialog(nullptr) { setWindowTitle(QStringLiteral("Options")); }
optionwin::~optionwin() {
    if (theOptions == this) theOptions = nullptr;
}
void optionwin::ShowModal() { exec(); }
void optionwin::Close() {
    close();
    delete this;
}
