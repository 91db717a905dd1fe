/*
 * Scores the finished test, shows its texts and adds it to the running totals. Each call folds the
 * answer key in again, so it must run once per test.
 */
#include "engine/Window1.h"

#include "platform/Failure.h"
#include "scoring/GlobalState.h"
#include "scoring/Scoring.h"

void Window1::showresults() {
    using platform::deref;
    deref(resultbox, "resultbox").setVisible(true);
    const scoring::TestScore score = scoring::scoreTest(deref(notelist, "notelist").table());
    deref(perfect, "perfect").setText(score.perfectText);
    deref(close, "close").setText(score.closeText);
    deref(whoops, "whoops").setText(score.whoopsText);
    deref(summary, "summary").setText(score.summaryText);
    if (score.summary2Text) deref(summary2, "summary2").setText(*score.summary2Text);
    // The globals must hold the new totals before savedata runs.
    scoring::setGlobalTotals(scoring::addTest(scoring::globalTotals(), score));
    savedata();
}
