#include "engine/Window1.h"

#include "app/Module1.h"
#include "platform/Failure.h"
#include "platform/TextFiles.h"
#include "platform/midi/PortMidiKit.h"
#include "scoring/DataFileFormat.h"
#include "scoring/GlobalState.h"

namespace {
QString dataFilePath() { return platform::dataFile(QStringLiteral("mydata.txt")); }
}  // namespace

void Window1::loaddata() {
    const auto loaded =
        scoring::loadDataFile(dataFilePath(), scoring::globalSavedState(listenplay), Module1::midiinputpos);
    if (!loaded) return;
    scoring::setGlobalSavedState(loaded->state);
    listenplay = loaded->state.listenplay;
    // The result is not examined: a device that fails to open leaves no
    // stream, and the test tick opens device 0 when a test needs one.
    if (loaded->reopenDevice)
        platform::deref(Module1::s.get(), "MIDI input stream").OpenInput(*loaded->reopenDevice, 100);
}

void Window1::savedata() {
    std::optional<std::int64_t> device;
    if (Module1::midiinputpos) {
        const int id = platform::deref(Module1::s.get(), "MIDI input stream").DeviceID();
        if (id >= 0) device = id;
    }
    // Throws on failure, before the labels change; the old file stays whole.
    scoring::saveDataFile(dataFilePath(), scoring::globalSavedState(listenplay), device);
    showTotals();
}

void Window1::showTotals() {
    const auto texts = scoring::totalsTexts(scoring::globalTotals());
    ui::Label* labels[] = {ttestslabel, tnoteslabel, tacclabel, thitslabel, tnearlabel, tmisslabel};
    for (int i = 0; i < 6; ++i) platform::deref(labels[i], "totals label").setText(texts[i]);
}
