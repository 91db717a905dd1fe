#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>

#include "platform/Failure.h"
#include "platform/TextFiles.h"
#include "platform/midi/PortMidiKit.h"
#include "scoring/DataFileFormat.h"
#include "scoring/LineScrambler.h"
#include "support/AppFixture.h"
#include "AnswerKey.h"

namespace {

QStringList totalsShown(const Window1& w) {
    return {w.ttestslabel->text(), w.tnoteslabel->text(), w.tacclabel->text(),
            w.thitslabel->text(),  w.tnearlabel->text(),  w.tmisslabel->text()};
}

QStringList plainFile() {
    QStringList plain;
    for (const QString& line : platform::readLines(platform::dataFile(QStringLiteral("mydata.txt"))).value_or(QStringList()))
        plain << scoring::unscrambleLine(line);
    return plain;
}

void writePlainFile(const QStringList& plain) {
    QStringList lines;
    for (const QString& p : plain) lines << scoring::scrambleLine(p);
    platform::writeLinesAtomically(platform::dataFile(QStringLiteral("mydata.txt")), lines);
}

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
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

class DataFileWindow : public AppFixture {};

TEST_F(DataFileWindow, WithoutAFileTheOpeningShowsFreshTotalsAndDefaults) {
    Window1& w = openWindow();
    EXPECT_EQ(totalsShown(w), (QStringList{"Number of tests 0", "Notes played 0", "Accuracy 0%", "Perfect hits 0%",
                                           "Pretty close hits 0%", "Way off hits 0%"}));
    EXPECT_EQ(Module1::tickspeed, 60);
    EXPECT_EQ(Module1::earlychange, 80);
    EXPECT_TRUE(w.listenplay);
    EXPECT_FALSE(Module1::midiinput);
    EXPECT_FALSE(QFile::exists(dataFilePath()));
}

TEST_F(DataFileWindow, ACompletedTestShowsTheResultBoxSavesAndARestartShowsTheSameTotals) {
    Window1& w = openWindow();
    Module1::lasttesttickspeed = 60;
    fillKey(w.notelist->table(), kWorkedExample);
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

    window.reset();
    Module1::resetToInitialValues();
    Window1& again = openWindow();
    EXPECT_EQ(totalsShown(again), shown);
    EXPECT_NEAR(Module1::totalaccuracy, 72.708, 0.0005);
}

TEST_F(DataFileWindow, EqualSumsKeepTheSentenceOfThePreviousTest) {
    Window1& w = openWindow();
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
        FileSizeLimit tiny(16);  // the new file cannot be written whole
        EXPECT_THROW(w.showresults(), platform::IOException);
    }
    EXPECT_EQ(fileBytes(), saved);
    EXPECT_EQ(totalsShown(w), shown);
    EXPECT_EQ(QDir(platform::dataFolder()).entryList(QDir::Files), QStringList{"mydata.txt"});  // no leftovers
}

TEST_F(DataFileWindow, ASaveThatCannotCreateTheFileFailsWithoutTouchingTheLabels) {
    Window1& w = openWindow();
    ASSERT_TRUE(QDir().mkpath(dataFilePath()));  // a folder where the file should be
    fillKey(w.notelist->table(), {{0, 0}});
    EXPECT_THROW(w.showresults(), platform::IOException);
    EXPECT_EQ(w.ttestslabel->text(), "Number of tests 0");
    QDir(dataFilePath()).removeRecursively();
}

TEST_F(DataFileWindow, MidiInputAndItsDeviceComeBackWhenAnInputOpensAtStartUp) {
    midiDevices.addInput("Keys A");
    midiDevices.addInput("Keys B");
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
    writePlainFile({"1", "4", "50", "50", "0", "50", "midi", "80", "lp", "60"});  // ten lines
    openWindow();
    EXPECT_TRUE(Module1::midiinput);
    EXPECT_EQ(Module1::s->DeviceID(), 0);
    EXPECT_FALSE(Module1::playmidinotes);
    EXPECT_FALSE(Module1::reptest);
}

TEST_F(DataFileWindow, MidiIsNotRestoredWithoutAnInputAtStartUp) {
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
    EXPECT_EQ(plainFile()[6], "notmidi");
    EXPECT_EQ(plainFile()[11], "2");

    window.reset();
    Module1::resetToInitialValues();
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
    w.notelist->clickCell(1, 0);
    EXPECT_EQ(w.notelist->table().Cell(1, 1), "476");
    EXPECT_FALSE(w.notelist->table().ColumnEditable(1));
    EXPECT_FALSE(w.notelist_CellClick(1, 2, 0, 0));

    EXPECT_TRUE(w.notelist_CellClick(1, 1, 0, 0));
    EXPECT_TRUE(w.notelist->table().ColumnEditable(1));
    EXPECT_TRUE(w.notelist_CellClick(2, 1, 0, 0));
    EXPECT_EQ(w.notelist->table().Cell(1, 1), "478");
    EXPECT_EQ(w.notelist->table().Cell(2, 1), "543");
    EXPECT_EQ(w.notelist->table().Cell(1, 2), "-2");  // an early tap on a two-bar boundary
}
