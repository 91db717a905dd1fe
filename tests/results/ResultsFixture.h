#pragma once
// The program with an answer key filled by hand and the results window at
// hand, for the results window's and the replay's tests.
#include <QCoreApplication>
#include <QEvent>

#include "platform/TextNumbers.h"
#include "resources/Resources.h"
#include "scoring/ResultsWindow.h"
#include "support/AppFixture.h"

class ResultsFixture : public AppFixture {
protected:
    struct KeyRow {
        int written;
        QString tap;    // column 1 ("" for no tap)
        QString shown;  // column 2
        int pitch;      // column 3
    };

    void TearDown() override {
        if (resultswin* r = resultswin::current()) delete r;
        AppFixture::TearDown();
    }

    // Fills the answer key as a test at `testTempo` ticks per beat leaves it.
    void fillKey(const std::vector<KeyRow>& rows, std::int64_t testTempo = 60) {
        Module1::lasttesttickspeed = testTempo;
        auto& key = window->notelist->table();
        key.DeleteAllRows();
        for (const KeyRow& r : rows) {
            key.AddRow(platform::Str(r.written));
            key.SetCell(key.LastIndex(), 1, r.tap);
            key.SetCell(key.LastIndex(), 2, r.shown);
            key.SetCell(key.LastIndex(), 3, platform::Str(r.pitch));
        }
    }

    resultswin& results() {
        resultswin* r = nullptr;
        clock.inject([&] { r = resultswin::get(); });
        return *r;
    }

    void clickReplayButton() {
        clock.inject([] { resultswin::current()->BevelButton1->click(); });
    }

    // Closes the results window with its close box, and lets it go.
    void closeResults() {
        clock.inject([] { resultswin::current()->close(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
