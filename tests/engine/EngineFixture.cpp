/*
 * Puts the main window on a test clock and drives it as a user would, while recording what it
 * shows, draws and plays. Setup makes the known clicks, opens the window and wraps its tick action
 * and canvas paint, so that label changes and generating repaints are noted with their tick. The
 * driving calls then move the clock or inject events: a click arms a test, two seconds of pause
 * lead into it, and it is stepped until its tick timer stops.
 */
#include "EngineFixture.h"

#include <sndfile.h>

#include <QDir>

#include "platform/TextNumbers.h"
#include "platform/audio/Sound.h"
#include "resources/Resources.h"

namespace {

// 441 samples at 44100 Hz are 10 ms of one constant level, so the first sample of a click already
// tells which it is.
void writeClick(const QString& path, float level) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples(441, level);
    sf_writef_float(f, samples.data(), sf_count_t(samples.size()));
    sf_close(f);
}

}  // namespace

// Two known clicks for the whole test program, so that every click can be
// told by its sound. Set once: reloading the pictures for every test would
// cost more than the tests.
static void useKnownClicks() {
    // Static, so that the folder and its files stay until the program ends; a plain local would
    // delete them on return.
    static QTemporaryDir dir;
    static bool done = false;
    if (done) return;
    done = true;
    ASSERT_TRUE(dir.isValid());
    writeClick(QDir(dir.path()).filePath("hi.wav"), 0.5f);
    writeClick(QDir(dir.path()).filePath("low.wav"), 0.25f);
    res::setSoundFolderForTesting(dir.path());
    res::resetForTesting();
}

void EngineFixture::SetUp() {
    AppFixture::SetUp();
    useKnownClicks();
    ASSERT_NE(res::hi(), nullptr);
    ASSERT_NE(res::low(), nullptr);
    beforeOpen();
    openWindow();
    Window1& win = w();
    // Watch the tick and the notation canvas without changing what they do.
    win.Timer1.Action = [this, &win] {
        win.Timer1_Action();
        const std::string text = win.lisplaylabel->text().toStdString();
        const unsigned color = win.lisplaylabel->TextColor() & 0xFFFFFF;
        if (labels.empty() || labels.back().text != text || labels.back().color != color)
            labels.push_back({text, color, now()});
    };
    win.Canvas1->Paint = [this, &win](ui::Graphics& g) {
        // Read before the paint, so that a change the paint makes to either timer does not alter
        // how this repaint is counted.
        const bool generating = win.Timer1.Enabled() && !win.prestarttimer.Enabled();
        win.Canvas1_Paint(g);
        if (generating) generatedAt.push_back(now());
    };
    audioLog.clear();
}

void EngineFixture::clickStart() {
    clock.inject([this] { w().BevelButton1_Action(); });
}

void EngineFixture::startTest() {
    clickStart();
    clock.advanceMs(2000);
    ASSERT_TRUE(w().Timer1.Enabled()) << "the pause did not end in a test";
    origin_ = Module1::startruntime;
}

void EngineFixture::through(std::int64_t tick) {
    // The end of a tick is one microsecond before the next begins, and adding 59 rounds the
    // division up: after tick 0 the next begins at 1000059 / 60 = 16667, so the clock goes to
    // 16666. A clock already there or past it is left alone.
    const std::int64_t firstOfNext = ((tick + 1) * 1'000'000 + 59) / 60;
    if (firstOfNext - 1 > clock.nowMicros()) clock.advanceTo(firstOfNext - 1);
}

bool EngineFixture::runToEnd(std::int64_t limitTicks) {
    const std::int64_t until = now() + limitTicks;
    through(now());
    while (w().Timer1.Enabled() && now() < until) through(now() + 1);
    return !w().Timer1.Enabled();
}

bool EngineFixture::pressKey() {
    // The field's own handling is the one the window system reaches.
    const QString before = w().TextField1->text();
    bool swallowed = false;
    clock.inject([&] {
        w().TextField1->pressKey(QStringLiteral("x"));
        // A swallowed key leaves the text unchanged. The old text is put back afterwards, so that
        // presses do not pile up in the field.
        swallowed = w().TextField1->text() == before;
    });
    w().TextField1->setText(before);
    return swallowed;
}

std::vector<EngineFixture::Click> EngineFixture::clicks() const {
    std::vector<Click> out;
    const auto c = audioLog.clips();
    const auto t = audioLog.clipTimes();
    const auto d = audioLog.clipDues();
    for (std::size_t i = 0; i < c.size(); ++i) {
        const std::string name = c[i] == &res::hi()->clip() ? "hi" : c[i] == &res::low()->clip() ? "low" : "?";
        out.push_back({name, t[i], d[i].value_or(-1)});
    }
    return out;
}

void EngineFixture::useGroups(const std::vector<int>& groups) {
    auto& list = w().retestlist->table();
    list.DeleteAllRows();
    for (int g : groups) list.AddRow(platform::Str(g));
    Module1::retest = true;
}
