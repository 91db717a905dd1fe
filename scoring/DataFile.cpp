#include "engine/Window1.h"

#include "app/Module1.h"
#include "platform/Failure.h"
#include "scoring/Totals.h"

namespace {
scoring::Totals currentTotals() {
    return {Module1::totaltests, Module1::totalnotes, Module1::totalaccuracy,
            Module1::correct,    Module1::almost,     Module1::miss};
}
}  // namespace

// Placeholder until this part lands.
void Window1::loaddata() {}
void Window1::savedata() {}

void Window1::showTotals() {
    const auto texts = scoring::totalsTexts(currentTotals());
    ui::Label* labels[] = {ttestslabel, tnoteslabel, tacclabel, thitslabel, tnearlabel, tmisslabel};
    for (int i = 0; i < 6; ++i) platform::deref(labels[i], "totals label").setText(texts[i]);
}
