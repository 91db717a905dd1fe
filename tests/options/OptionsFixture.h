#pragma once
// The whole program on the test clock with the options window at hand.
// Message boxes are recorded instead of waiting for a click.
#include <QStringList>

#include "options/OptionWindow.h"
#include "support/AppFixture.h"

class OptionsFixture : public AppFixture {
protected:
    QStringList messages;
    std::function<void(const QString&)> realMessageBox;  // the program's own

    void SetUp() override {
        AppFixture::SetUp();
        realMessageBox = optionwin::messageBox;
        optionwin::messageBox = [this](const QString& text) { messages << text; };
    }
    void TearDown() override {
        if (optionwin::exists()) optionwin::get()->Close();
        optionwin::messageBox = realMessageBox;
        AppFixture::TearDown();
    }

    // The options window as the options button asks for it: the open one,
    // or a new one whose opening has run.
    optionwin& options() { return *optionwin::get(); }
    // Closes it and asks for a new one, as the next click on the button does.
    optionwin& reopenOptions() {
        optionwin::get()->Close();
        return options();
    }
};
