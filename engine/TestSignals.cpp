/*
 * Drives the sound and the controls that mark a test's stages; the functions keep no state, so the
 * caller chooses the moment and the order.
 */
#include "engine/TestSignals.h"

#include <algorithm>

#include "engine/Window1.h"
#include "platform/Failure.h"
#include "platform/Scheduler.h"
#include "platform/audio/Sound.h"
#include "resources/Resources.h"
#include "platform/ui/Controls.h"

namespace engine {

void playClick(const Sound* sound, std::int64_t tick) {
    // The output is given a moment in microseconds, so the tick is converted first; a null sound
    // skips both steps.
    if (sound) sound->PlayAt(platform::microsOfTick(tick));
}

void showModeLabel(ui::Label& label, QRgb color, const QString& text) {
    label.setTextColor(color);
    label.setText(text);
}

void setResultsAndOptionsUsable(Window1& w, bool usable) {
    auto& results = platform::deref(w.BevelButton3, "results button");
    results.setEnabled(usable);
    results.setIcon(usable ? res::results() : res::resultslight());
    auto& options = platform::deref(w.BevelButton2, "options button");
    options.setEnabled(usable);
    options.setIcon(usable ? res::options() : res::optionslight());
}

}  // namespace engine
