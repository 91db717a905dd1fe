/*
 * Gives every test the same starting state and the program a randomizer it can draw from, then
 * undoes both afterwards.
 */
#include "support/AppFixture.h"

#include <QFile>

#include "platform/TextFiles.h"

void AppFixture::SetUp() {
    clock.install();
    audioLog.setClock([this] { return clock.ticks(); });
    Module1::resetToInitialValues();
    App().setRandomizerForTesting(random.get());
    QFile::remove(dataFilePath());
}

void AppFixture::TearDown() {
    window.reset();
    Module1::resetToInitialValues();
    App().setRandomizerForTesting(nullptr);
    QFile::remove(dataFilePath());
}

Window1& AppFixture::openWindow() {
    window = std::make_unique<Window1>();
    clock.drainPosted();
    return *window;
}

void AppFixture::useRandomSequence(std::vector<std::int64_t> values) {
    random = std::make_unique<platform::FixedSequence>(std::move(values));
    // The assignment above destroyed the previous randomizer, so the program's raw pointer to it
    // must be replaced before anything draws again.
    App().setRandomizerForTesting(random.get());
}

QString AppFixture::dataFilePath() { return platform::dataFile(QStringLiteral("mydata.txt")); }
