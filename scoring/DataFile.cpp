#include "engine/Window1.h"

#include <QFileInfo>
#include <cstdio>

#include "app/Module1.h"
#include "platform/Failure.h"
#include "platform/TextFiles.h"
#include "platform/midi/PortMidiKit.h"
#include "platform/ui/Notice.h"
#include "scoring/DataFileFormat.h"
#include "scoring/GlobalState.h"

namespace {
QString dataFilePath() { return platform::dataFile(QStringLiteral("mydata.txt")); }

// Tells the player in a box over the window, and standard error.
void tell(QWidget* window, const std::string& line, const QString& text) {
    std::fprintf(stderr, "beatlark: %s\n", line.c_str());
    ui::postNotice(window, text);
}
}  // namespace

void Window1::loaddata() {
    const auto loaded =
        scoring::loadDataFile(dataFilePath(), scoring::globalSavedState(listenplay), Module1::midiinputpos);
    dataFileRead_ = true;
    if (!loaded) return;
    scoring::setGlobalSavedState(loaded->state);
    listenplay = loaded->state.listenplay;
    // The result is not examined: a device that fails to open leaves no
    // stream, and the test tick opens device 0 when a test needs one.
    if (loaded->reopenDevice)
        platform::deref(Module1::s.get(), "MIDI input stream").OpenInput(*loaded->reopenDevice, 100);
}

void Window1::savedata() {
    // The player has been told that this run's results are not saved.
    if (dataFileKept_) return;
    std::optional<std::int64_t> device;
    if (Module1::midiinputpos) {
        const int id = platform::deref(Module1::s.get(), "MIDI input stream").DeviceID();
        if (id >= 0) device = id;
    }
    // Throws on failure, before the labels change; the old file stays whole.
    try {
        scoring::saveDataFile(dataFilePath(), scoring::globalSavedState(listenplay), device);
    } catch (const platform::IOException& e) {
        if (!saveFailureTold_) {
            saveFailureTold_ = true;
            tell(this, std::string("the results could not be saved: ") + e.what(),
                 QStringLiteral("Your results could not be saved:\n%1\n\n"
                                "The totals saved before are kept as they were.")
                     .arg(QString::fromStdString(e.what())));
        }
        throw;
    }
    showTotals();
}

void Window1::dataFileNotRead(const std::string& why) {
    // Without a file there is nothing to lose, and a file read whole is
    // replaced by every save as usual.
    if (dataFileRead_ || dataFileKept_) return;
    const QFileInfo file(dataFilePath());
    if (!file.exists() && !file.isSymLink()) return;
    dataFileKept_ = true;
    tell(this, "the saved totals could not be read (" + why + "); this run's results will not be saved over them",
         QStringLiteral("Your totals to date could not be read:\n%1\n\n"
                        "They are kept as they are: the results of this run will not be saved over them.")
             .arg(QString::fromStdString(why)));
}

void Window1::showTotals() {
    const auto texts = scoring::totalsTexts(scoring::globalTotals());
    ui::Label* labels[] = {ttestslabel, tnoteslabel, tacclabel, thitslabel, tnearlabel, tmisslabel};
    for (int i = 0; i < 6; ++i) platform::deref(labels[i], "totals label").setText(texts[i]);
}
