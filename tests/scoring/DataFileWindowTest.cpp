/*
 * Runs the real window against a data file on disk, with fake MIDI devices and a clock the tests
 * move by hand. Opening the window loads the file into the Module1 globals and the labels; scoring
 * a test through showresults updates the totals, saves the file and then refreshes the labels. A
 * restart is played by destroying the window, resetting Module1 and opening again, so that
 * whatever comes back was read from the file. Other cases damage the file, replace it with
 * something unreadable or make a save fail, then check the file, the labels and the messages.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/Failure.h"
#include "platform/TextFiles.h"
#include "platform/midi/MidiBackend.h"
#include "platform/midi/PortMidiKit.h"
#include "scoring/DataFileFormat.h"
#include "scoring/LineScrambler.h"
#include "support/AppFixture.h"
#include "support/FileFaults.h"
#include "AnswerKey.h"

namespace {

// The order is that of the first six lines of the data file.
QStringList totalsShown(const Window1& w) {
    return {w.ttestslabel->text(), w.tnoteslabel->text(), w.tacclabel->text(),
            w.thitslabel->text(),  w.tnearlabel->text(),  w.tmisslabel->text()};
}

// A missing or unreadable file gives an empty list, so callers check the size or use value(0),
// which yields an empty string when there is no first line.
QStringList plainFile() {
    QStringList plain;
    for (const QString& line : platform::readLines(platform::dataFile(QStringLiteral("mydata.txt"))).value_or(QStringList()))
        plain << scoring::unscrambleLine(line);
    return plain;
}

// scrambleLine draws a shift for each line, so writing the same text twice can give different
// bytes. Compare contents through plainFile, not through the raw file.
void writePlainFile(const QStringList& plain) {
    QStringList lines;
    for (const QString& p : plain) lines << scoring::scrambleLine(p);
    platform::writeLinesAtomically(platform::dataFile(QStringLiteral("mydata.txt")), lines);
}

// Raw bytes show whether the file was written again: a new save draws new shifts, so it would very
// likely differ even with equal totals.
QByteArray fileBytes() {
    QFile f(platform::dataFile(QStringLiteral("mydata.txt")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 6 exact, one 3 late, one 8 early, two without a tap.
const std::vector<Row> kWorkedExample = {{0, 0},     {30, 30},  {60, 60},   {90, 93},   {120, 112},
                                         {150, 150}, {180, std::nullopt}, {210, 210}, {240, 240}, {270, std::nullopt}};

// Writes no further than `bytes` into any file while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error the program can handle, so this comes before the limit is
        // lowered.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        // Only the soft limit is lowered. The hard limit stays, which lets the destructor raise
        // the soft one again without special rights.
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        // The limit goes back first, so that no write can meet the low limit with the signal's old
        // handling in force.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

// What is in the data file's place: its kind, and a regular file's bytes.
QByteArray whatIsThere(const QString& path) {
    struct stat st {};
    // lstat looks at a link itself and not at its target, so a link to a device is reported as a
    // link.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return "nothing";
    if (S_ISDIR(st.st_mode)) return "a folder";
    // Answered before the open below, since opening a pipe for reading can wait for a writer.
    if (S_ISFIFO(st.st_mode)) return "a pipe";
    if (S_ISLNK(st.st_mode)) return "a link to " + QFile::symLinkTarget(path).toUtf8();
    QFile f(path);
    return "a file: " + (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable"));
}

// The texts of the message boxes open over the window.
QStringList messagesShown(const Window1& w) {
    QStringList texts;
    // The search goes through all descendants of the window. Closed boxes may still exist as
    // children, hence the test for visibility.
    for (const QMessageBox* box : w.findChildren<QMessageBox*>())
        if (box->isVisible()) texts << box->text();
    return texts;
}

// Five tests and 100 notes so far.
const QStringList kFiveTests = {"5", "100", "80", "50", "25", "25", "notmidi", "80", "lp", "60", "notpmn", "nf", "norep"};

// MIDI that fails as the opening asks for its devices, as memory running
// out would make it fail.
class FailingMidi final : public midi::Backend {
public:
    // The backend in place is remembered before this one takes over, and the destructor puts it
    // back. The object must therefore not outlive the backend it replaced.
    FailingMidi() : previous_(midi::installedBackend()) { midi::setBackend(this); }
    ~FailingMidi() override { midi::setBackend(previous_); }
    void initialise() override {}
    int countDevices() override { throw std::bad_alloc(); }
    std::optional<midi::DeviceDescription> device(int) override { return std::nullopt; }
    std::unique_ptr<midi::InputStream> openInput(int, int, int& error) override {
        error = -1;
        return nullptr;
    }

private:
    midi::Backend* previous_;
};

}  // namespace

class DataFileWindow : public AppFixture {
protected:
    // A whole test without a tap, from the start button through the test
    // tick to its end, where it is scored and saved.
    void playOneTest(Window1& w) {
        // Taken before the start, so the last check holds for any number of earlier tests,
        // including ones whose save failed.
        const auto testsBefore = Module1::totaltests;
        clock.inject([&] { w.BevelButton1_Action(); });
        clock.advanceMs(2000);
        ASSERT_TRUE(w.Timer1.Enabled()) << "no test started";
        // Moves the clock in steps of 10 ms, at most 100,000 times, which is 1,000 seconds of
        // simulated time. A test that never ends then fails at the next check instead of hanging
        // the run.
        for (int i = 0; i < 100'000 && w.Timer1.Enabled(); ++i) clock.advanceMs(10);
        ASSERT_FALSE(w.Timer1.Enabled()) << "the test did not end";
        ASSERT_EQ(Module1::totaltests, testsBefore + 1) << "the test was not scored";
    }
};

TEST_F(DataFileWindow, WithoutAFileTheOpeningShowsFreshTotalsAndDefaults) {
    Window1& w = openWindow();
    EXPECT_EQ(totalsShown(w), (QStringList{"Number of tests 0", "Notes played 0", "Accuracy 0%", "Perfect hits 0%",
                                           "Pretty close hits 0%", "Way off hits 0%"}));
    EXPECT_EQ(Module1::tickspeed, 60);
    EXPECT_EQ(Module1::earlychange, 80);
    EXPECT_TRUE(w.listenplay);
    EXPECT_FALSE(Module1::midiinput);
    // Opening alone writes nothing; the file first appears with a save.
    EXPECT_FALSE(QFile::exists(dataFilePath()));
}

TEST_F(DataFileWindow, ACompletedTestShowsTheResultBoxSavesAndARestartShowsTheSameTotals) {
    Window1& w = openWindow();
    Module1::lasttesttickspeed = 60;
    fillKey(w.notelist->table(), kWorkedExample);
    // The rows pass through the correction unchanged here: the counts below are still those of
    // kWorkedExample.
    w.correctnotelist();
    w.showresults();

    EXPECT_FALSE(w.resultbox->isHidden());
    EXPECT_EQ(w.perfect->text(), "Perfect hits = 6");
    EXPECT_EQ(w.close->text(), "Near perfect hits 1");
    EXPECT_EQ(w.whoops->text(), "whoops a daisy 3");
    EXPECT_EQ(w.summary->text(), "You played 8 notes but missed out 2 and were 72.71% accurate");
    EXPECT_EQ(w.summary2->text(), "You are generally well behind the beat ");
    const QStringList shown = totalsShown(w);
    EXPECT_EQ(shown, (QStringList{"Number of tests 1", "Notes played 10", "Accuracy 72.71%", "Perfect hits 60%",
                                  "Pretty close hits 10%", "Way off hits 30%"}));
    const QStringList plain = plainFile();
    ASSERT_EQ(plain.size(), 13);
    EXPECT_EQ(plain.mid(6), (QStringList{"notmidi", "80", "lp", "60", "notpmn", "nf", "norep"}));

    // The Module1 globals outlive the window, so both must go before the second opening; otherwise
    // the totals could come from memory.
    window.reset();
    Module1::resetToInitialValues();
    Window1& again = openWindow();
    EXPECT_EQ(totalsShown(again), shown);
    // The file keeps more digits than the label. 72.71 read back from a rounded text would miss
    // 72.708 by about 0.002, four times the tolerance.
    EXPECT_NEAR(Module1::totalaccuracy, 72.708, 0.0005);
}

TEST_F(DataFileWindow, EqualSumsKeepTheSentenceOfThePreviousTest) {
    Window1& w = openWindow();
    // One tap 3 late and none early gives a sentence about being behind. The second key is 2 late
    // and 2 early, so the sums are equal and no new sentence is chosen, though the test still
    // counts.
    fillKey(w.notelist->table(), {{0, 3}, {60, 60}});
    w.showresults();
    const QString before = w.summary2->text();
    fillKey(w.notelist->table(), {{0, 2}, {60, 58}});
    w.showresults();
    EXPECT_EQ(w.summary2->text(), before);
    EXPECT_EQ(Module1::totaltests, 2);
}

TEST_F(DataFileWindow, AFailedSaveKeepsTheOldFileAndTheLabelsAndReportsTheFailure) {
    Window1& w = openWindow();
    fillKey(w.notelist->table(), kWorkedExample);
    w.showresults();
    const QByteArray saved = fileBytes();
    const QStringList shown = totalsShown(w);

    {
        // Thirteen scrambled lines take far more than 16 bytes, as even a single character needs
        // at least four digits. The write therefore breaks off partway, and the old file must
        // survive that.
        FileSizeLimit tiny(16);  // the new file cannot be written whole
        EXPECT_THROW(w.showresults(), platform::IOException);
    }
    EXPECT_EQ(fileBytes(), saved);
    EXPECT_EQ(totalsShown(w), shown);
    EXPECT_EQ(QDir(platform::dataFolder()).entryList(QDir::Files), QStringList{"mydata.txt"});  // no leftovers
}

TEST_F(DataFileWindow, ASaveThatCannotCreateTheFileFailsWithoutTouchingTheLabels) {
    Window1& w = openWindow();
    // Made only after the opening. A folder found while opening would mark the data as unreadable,
    // and the save would then be skipped instead of failing.
    ASSERT_TRUE(QDir().mkpath(dataFilePath()));  // a folder where the file should be
    fillKey(w.notelist->table(), {{0, 0}});
    EXPECT_THROW(w.showresults(), platform::IOException);
    EXPECT_EQ(w.ttestslabel->text(), "Number of tests 0");
    QDir(dataFilePath()).removeRecursively();
}

TEST_F(DataFileWindow, MidiInputAndItsDeviceComeBackWhenAnInputOpensAtStartUp) {
    midiDevices.addInput("Keys A");
    midiDevices.addInput("Keys B");
    // Start-up leaves the last input open, here Keys C. The file asks for device 1, so the load
    // has to close this one and open Keys B.
    const int third = midiDevices.addInput("Keys C");
    writePlainFile({"3", "40", "80", "50", "25", "25", "midi", "35", "notlp", "40", "pmn", "1", "rep"});
    Window1& w = openWindow();
    EXPECT_TRUE(Module1::midiinput);
    EXPECT_EQ(Module1::s->DeviceID(), 1);
    EXPECT_TRUE(midiDevices.isOpen(1));
    EXPECT_FALSE(midiDevices.isOpen(third));
    EXPECT_FALSE(w.listenplay);
    EXPECT_EQ(Module1::tickspeed, 40);
    EXPECT_EQ(Module1::earlychange, 35);
    EXPECT_TRUE(Module1::playmidinotes);
    EXPECT_TRUE(Module1::reptest);
    EXPECT_EQ(w.tacclabel->text(), "Accuracy 80%");

    // The save writes the stream's device back.
    fillKey(w.notelist->table(), {{0, 0}});
    w.showresults();
    const QStringList plain = plainFile();
    EXPECT_EQ(plain[6], "midi");
    EXPECT_EQ(plain[11], "1");
}

TEST_F(DataFileWindow, AnEmptyDeviceLineWithMidiReopensDeviceZero) {
    midiDevices.addInput("Keys A");
    midiDevices.addInput("Keys B");
    // Two inputs are needed: start-up leaves device 1 open, so finding device 0 shows that the
    // load reopened it.
    writePlainFile({"1", "4", "50", "50", "0", "50", "midi", "80", "lp", "60"});  // ten lines
    openWindow();
    EXPECT_TRUE(Module1::midiinput);
    EXPECT_EQ(Module1::s->DeviceID(), 0);
    EXPECT_FALSE(Module1::playmidinotes);
    EXPECT_FALSE(Module1::reptest);
}

TEST_F(DataFileWindow, MidiIsNotRestoredWithoutAnInputAtStartUp) {
    // With no devices added, midi and device 2 cannot be honoured, and the next save writes
    // notmidi and nf in their place.
    writePlainFile({"1", "4", "50", "50", "0", "50", "midi", "80", "lp", "60", "pmn", "2", "rep"});
    Window1& w = openWindow();
    EXPECT_FALSE(Module1::midiinput);
    EXPECT_FALSE(Module1::midiinputpos);
    fillKey(w.notelist->table(), {{0, 0}});
    w.showresults();
    EXPECT_EQ(plainFile()[6], "notmidi");
    EXPECT_EQ(plainFile()[11], "nf");
}

TEST_F(DataFileWindow, WithTheKeyboardChosenTheOpenDeviceIsSavedButNotReopened) {
    midiDevices.addInput("Keys A");
    midiDevices.addInput("Keys B");
    const int last = midiDevices.addInput("Keys C");
    Window1& w = openWindow();
    ASSERT_EQ(Module1::s->DeviceID(), last);
    fillKey(w.notelist->table(), {{0, 0}});
    w.showresults();
    // The switch and the device are saved separately: the stream start-up opened is recorded
    // although the keyboard is in use.
    EXPECT_EQ(plainFile()[6], "notmidi");
    EXPECT_EQ(plainFile()[11], "2");

    window.reset();
    Module1::resetToInitialValues();
    // Counted just before the second opening, so exactly one more open means the load did not open
    // the device a second time.
    const int opensBefore = midiDevices.openCount(last);
    openWindow();
    EXPECT_FALSE(Module1::midiinput);
    EXPECT_EQ(midiDevices.openCount(last), opensBefore + 1);  // by the start-up scan only
    EXPECT_EQ(Module1::s->DeviceID(), last);
}

TEST_F(DataFileWindow, DamagedValuesLeaveTheSettingsAsTheyWere) {
    midiDevices.addInput("Keys A");
    writePlainFile({"-4", "1e300", "nan", "250", "-1", "50", "midi", "0", "lp", "0", "notpmn", "-3", "norep"});
    Window1& w = openWindow();
    EXPECT_EQ(Module1::totaltests, 0);
    EXPECT_EQ(Module1::totalnotes, 0);
    EXPECT_EQ(Module1::correct, 0);
    EXPECT_EQ(Module1::almost, 0);
    EXPECT_EQ(Module1::miss, 50);
    EXPECT_EQ(Module1::tickspeed, 60);
    EXPECT_EQ(Module1::earlychange, 80);
    EXPECT_EQ(w.Slider1->value(), 60);
    EXPECT_EQ(w.tempolabel->text(), "60 bpm");
    EXPECT_TRUE(Module1::midiinput);
    EXPECT_EQ(Module1::s->DeviceID(), 0);  // the stream the start-up left stays
    // Scoring on top of these values stays defined.
    fillKey(w.notelist->table(), {{0, 0}});
    // The running means weigh the old values by the number of tests. That is 0 here, so the loaded
    // miss of 50 drops out and one exact tap leaves 0%.
    w.showresults();
    EXPECT_EQ(w.ttestslabel->text(), "Number of tests 1");
    EXPECT_EQ(w.tmisslabel->text(), "Way off hits 0%");
}

TEST_F(DataFileWindow, AnExistingEmptyFileGivesTheFreshState) {
    { QFile f(dataFilePath()); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    Window1& w = openWindow();
    EXPECT_EQ(w.ttestslabel->text(), "Number of tests 0");
    EXPECT_EQ(Module1::tickspeed, 60);
    EXPECT_TRUE(w.listenplay);
}

TEST_F(DataFileWindow, ClickingATapTimeMakesItEditableAndCorrectsAgain) {
    Window1& w = openWindow();
    Module1::lasttesttickspeed = 60;
    Module1::skillcorrect = 1;
    fillKey(w.notelist->table(), {{0, 0}, {480, 476}, {540, 545}});
    // A click in column 0 neither corrects the taps nor unlocks column 1; only a click on a tap
    // time does.
    w.notelist->clickCell(1, 0);
    EXPECT_EQ(w.notelist->table().Cell(1, 1), "476");
    EXPECT_FALSE(w.notelist->table().ColumnEditable(1));
    EXPECT_FALSE(w.notelist_CellClick(1, 2, 0, 0));

    EXPECT_TRUE(w.notelist_CellClick(1, 1, 0, 0));
    EXPECT_TRUE(w.notelist->table().ColumnEditable(1));
    EXPECT_TRUE(w.notelist_CellClick(2, 1, 0, 0));
    // After the two clicks on tap times, each tap lies two ticks nearer its onset: 476 became 478
    // for onset 480, and 545 became 543 for onset 540.
    EXPECT_EQ(w.notelist->table().Cell(1, 1), "478");
    EXPECT_EQ(w.notelist->table().Cell(2, 1), "543");
    EXPECT_EQ(w.notelist->table().Cell(1, 2), "-2");  // an early tap on a two-bar boundary
}

// A data file that exists but could not be read holds totals the program
// does not know, so this run's saves would lose them.
struct UnreadableFile {
    const char* name;
    std::function<void(const QString& path)> make;          // puts it in the data file's place
    // shared_ptr<void> can hold guards of unrelated types and still runs the right destructor when
    // released. Kinds that need no passing failure leave this null.
    std::function<std::shared_ptr<void>()> whileOpening;    // a failure that lasts while the window opens
};
void PrintTo(const UnreadableFile& f, std::ostream* os) { *os << f.name; }

class UnreadableDataFile : public DataFileWindow, public ::testing::WithParamInterface<UnreadableFile> {
protected:
    void TearDown() override {
        DataFileWindow::TearDown();
        // Clears a folder with its contents; the next call removes a file, pipe or link. For a
        // link only the link goes, not the device it points to.
        QDir(dataFilePath()).removeRecursively();
        QFile::remove(dataFilePath());
    }
};

TEST_P(UnreadableDataFile, IsNeverSavedOverAndThePlayerIsToldWhyOnce) {
    // Must come before the window opens, because the file is read then and its state decides
    // whether this run may save.
    GetParam().make(dataFilePath());
    const QByteArray before = whatIsThere(dataFilePath());
    Window1* opened = nullptr;
    {
        // The guard ends with this block, so a read error or failing MIDI is over before the tests
        // are played. Saving would work again by then, yet the file must still be left alone.
        const auto failure = GetParam().whileOpening ? GetParam().whileOpening() : nullptr;
        opened = &openWindow();
    }
    Window1& w = *opened;
    const QStringList told = messagesShown(w);
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told[0].contains("could not be read")) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("will not be saved over them")) << told[0].toStdString();

    // The test still works; its result stays in this run.
    playOneTest(w);
    playOneTest(w);
    EXPECT_EQ(whatIsThere(dataFilePath()), before);
    // Two finished tests add no further message; the one from the opening is enough.
    EXPECT_EQ(messagesShown(w), told);
    EXPECT_FALSE(w.resultbox->isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableDataFile,
    ::testing::Values(
        UnreadableFile{"ReadError", [](const QString&) { writePlainFile(kFiveTests); },
                       [] { return std::make_shared<FileFault>(FileFault::Read, EIO); }},
        UnreadableFile{"Pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
                       [] { return std::make_shared<PipeWatchdog>(platform::dataFile("mydata.txt")); }},
        UnreadableFile{"Folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, nullptr},
        UnreadableFile{"Device", [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/null", p)); }, nullptr},
        UnreadableFile{"TooLarge",
                       [](const QString& p) {
                           writePlainFile(kFiveTests);
                           QFile f(p);
                           ASSERT_TRUE(f.open(QIODevice::Append));
                           // The padding alone is as long as the limit, so together with the real
                           // lines the file exceeds it.
                           f.write(QByteArray(platform::kMaxTextFileBytes, 'A'));
                       },
                       nullptr},
        UnreadableFile{"OpeningFailedBeforeTheLoad", [](const QString&) { writePlainFile(kFiveTests); },
                       [] { return std::make_shared<FailingMidi>(); }}),
    [](const ::testing::TestParamInfo<UnreadableFile>& info) { return std::string(info.param.name); });

TEST_F(DataFileWindow, AFileReadWholeOrNoFileAtAllIsSavedWithoutAMessage) {
    Window1& w = openWindow();
    playOneTest(w);
    EXPECT_EQ(plainFile().value(0), "1");
    window.reset();
    Module1::resetToInitialValues();
    Window1& again = openWindow();
    playOneTest(again);
    // 2 can only be reached if the second run loaded the 1 saved by the first and was allowed to
    // save over it.
    EXPECT_EQ(plainFile().value(0), "2");
    EXPECT_TRUE(messagesShown(again).isEmpty());
}

TEST_F(DataFileWindow, AFailedSaveIsToldOnceToThePlayerAndOnStandardError) {
    Window1& w = openWindow();
    playOneTest(w);
    const QByteArray saved = fileBytes();
    const QStringList shown = totalsShown(w);
    ::testing::internal::CaptureStderr();
    {
        // Here the tests end through the timer, where a failed save becomes a message. A direct
        // call to showresults, as in the cases above, throws to the caller instead.
        FileFault sync(FileFault::Sync, EIO);  // the data cannot reach the disk
        playOneTest(w);
    }
    {
        FileSizeLimit tiny(16);  // the disk is full
        playOneTest(w);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileBytes(), saved);
    EXPECT_EQ(totalsShown(w), shown);
    EXPECT_EQ(QDir(platform::dataFolder()).entryList(QDir::Files), QStringList{"mydata.txt"});
    const QStringList told = messagesShown(w);
    // Two saves failed for different reasons, but only the first is told, so the box and standard
    // error carry the text for EIO.
    ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
    EXPECT_TRUE(told[0].contains("could not be saved")) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("Input/output error")) << told[0].toStdString();
    // Equal first and last positions mean that the phrase is not repeated.
    EXPECT_EQ(said.find("could not be saved"), said.rfind("could not be saved")) << said;
    EXPECT_NE(said.find("Input/output error"), std::string::npos) << said;

    // The next save that works replaces the file as usual.
    playOneTest(w);
    // The tests whose saves failed still count in memory: one saved, two unsaved and this one make
    // 4.
    EXPECT_EQ(plainFile().value(0), "4");
    EXPECT_EQ(w.ttestslabel->text(), "Number of tests 4");
}
