#pragma once
// The whole program on the test clock, with the modifier keys under the
// test's control and no help or About window left over between tests.
#include <QApplication>
#include <set>

#include "engine/WideView.h"
#include "options/InfoWindows.h"
#include "support/AppFixture.h"

class MainWindowFixture : public AppFixture {
protected:
    std::set<Qt::KeyboardModifier> held;  // keys the window system reports as held
    std::vector<Qt::KeyboardModifier> asked;

    void SetUp() override {
        AppFixture::SetUp();
        saved_ = mainwindow::keyHeldQuery();
        mainwindow::keyHeldQuery() = [this](Qt::KeyboardModifier key) {
            asked.push_back(key);
            return held.count(key) > 0;
        };
    }
    void TearDown() override {
        mainwindow::keyHeldQuery() = saved_;
        if (helpwin* h = helpwin::current()) h->close();
        if (about* a = about::current()) a->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppFixture::TearDown();
    }

private:
    mainwindow::KeyHeld saved_;
};
