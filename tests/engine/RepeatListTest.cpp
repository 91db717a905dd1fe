/*
 * Checks that the answer key of a test is turned into one group number per beat, and that a repeat
 * draws the same test from that list. Some tests write the key by hand and call setrepeat
 * directly; others run whole tests on the clock, the second run repeating the first. An empty key
 * or a zero tempo must clear the repeat flag and leave the list alone, while the new-test button
 * drops both the repeat and the list.
 */
#include "EngineFixture.h"
#include "platform/TextNumbers.h"
#include "resources/Resources.h"

namespace {

std::vector<std::string> rowsOf(const platform::TextTable& t, int column) {
    std::vector<std::string> v;
    for (int r = 0; r < t.RowCount(); ++r) v.push_back(t.Cell(r, column).toStdString());
    return v;
}

// "onset:group" of every group that starts on a beat (60 ticks a beat).
std::vector<std::string> groupsOnBeats(const platform::TextTable& key) {
    std::vector<std::string> v;
    // A group that begins with a rest has its first row off the beat, such as 150 at 60 ticks a
    // beat, and is left out here, as are rows without a group number.
    for (int r = 0; r < key.RowCount(); ++r)
        if (key.Cell(r, 0).toInt() % 60 == 0 && !key.Cell(r, 4).isEmpty())
            v.push_back((key.Cell(r, 0) + ":" + key.Cell(r, 4)).toStdString());
    return v;
}

}  // namespace

class RepeatList : public EngineFixture {
protected:
    // An answer key of (onset, group) rows at 60 ticks a beat.
    void setKey(const std::vector<std::pair<int, const char*>>& rows) {
        auto& key = w().notelist->table();
        key.DeleteAllRows();
        for (const auto& [onset, group] : rows) {
            key.AddRow(platform::Str(onset));
            key.SetCell(key.LastIndex(), 4, QString::fromLatin1(group));
        }
        // The beat length the key is read with: beats begin at 0, 60, 120 and so on. A test that
        // wants another value has to set it after this call.
        Module1::lasttesttickspeed = 60;
    }
    std::vector<std::string> list() { return rowsOf(w().retestlist->table(), 0); }
};

TEST_F(RepeatList, RecordsTheGroupOfEveryBeatAndARestWhereNoGroupBegins) {
    setKey({{0, "0"},
            {60, "2"}, {90, ""},  // two quavers
            {150, "3"},           // quaver rest, quaver: its first note is off the beat
                                  // group 8, a rest: no rows
            {240, "9"},           // a crotchet under another number
            {300, "18"},
            {380, "13"}, {400, ""},             // triplet starting with a rest
            {435, "23"}, {450, ""}, {465, ""},  // semiquaver rest, three semiquavers
            {495, "24"}, {525, ""},             // semiquaver rest, quaver, semiquaver
            {540, "0"}});
    // Ten beats, from 0 to 540, give ten entries. Beat 120 takes the 3 that starts at 150, beat
    // 180 has no row before 240 and gives the rest 1, and beat 360 takes the 13 at 380.
    w().setrepeat();
    EXPECT_EQ(list(), (std::vector<std::string>{"0", "2", "3", "1", "9", "18", "13", "23", "24", "0"}));
}

TEST_F(RepeatList, ShortAndEmptyAnswerKeys) {
    setKey({{0, "0"}});
    w().setrepeat();
    EXPECT_EQ(list(), std::vector<std::string>{"0"});
    Module1::retest = true;
    setKey({});
    w().setrepeat();
    EXPECT_FALSE(Module1::retest);
    EXPECT_EQ(list(), std::vector<std::string>{"0"});  // left as it was
    // Without a test tempo no beat could be stepped over: treated as empty.
    setKey({{0, "0"}, {60, "2"}});
    Module1::lasttesttickspeed = 0;
    Module1::retest = true;
    w().setrepeat();
    EXPECT_FALSE(Module1::retest);
    EXPECT_EQ(list(), std::vector<std::string>{"0"});
}

TEST_F(RepeatList, AFourByFourTestIsRecordedAndARepeatDrawsItAgain) {
    Window1& win = w();
    Module1::reptest = true;
    Module1::stlevel = 0, Module1::level = 30;
    startTest();
    ASSERT_TRUE(runToEnd());
    const auto recorded = list();
    ASSERT_EQ(recorded.size(), 15u);
    EXPECT_EQ(recorded.front(), "0");
    EXPECT_EQ(recorded.back(), "0");
    const auto before = groupsOnBeats(win.notelist->table());
    ASSERT_TRUE(Module1::retest);
    ASSERT_EQ(win.BevelButton1->Icon(), res::repeat());

    startTest();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(list(), recorded);
    EXPECT_EQ(groupsOnBeats(win.notelist->table()), before);
}

TEST_F(RepeatList, ARepeatDrawsTheGroupsThatBeganWithARestAgain) {
    Window1& win = w();
    // The pictures of every generated page, in drawing order.
    std::vector<std::vector<const Picture*>> pages;
    // A copy of the paint the fixture installed. The new one must call it, because it runs the
    // window's own painting and adds to generatedAt.
    auto paint = win.Canvas1->Paint;
    win.Canvas1->Paint = [&, paint](ui::Graphics& g) {
        // The fixture adds an entry for a generating repaint alone, so an unchanged size means a
        // plain redraw, which must not count as a page.
        const std::size_t generated = generatedAt.size();
        paint(g);
        if (generatedAt.size() == generated) return;
        pages.emplace_back();
        for (const auto& op : g.ops()) pages.back().push_back(op.picture);
    };
    const auto answerKey = [&] {
        std::vector<std::string> rows;
        const auto& key = win.notelist->table();
        for (int r = 0; r < key.RowCount(); ++r) rows.push_back((key.Cell(r, 0) + ":" + key.Cell(r, 4)).toStdString());
        return rows;
    };
    win.bars = 4, win.beatsinbar = 4;
    Module1::reptest = true;
    // Groups 3, 13, 23 and 24 begin with a rest, so groupsOnBeats would miss them; the whole key
    // and the drawn pictures are compared instead.
    const std::vector<std::string> groups{"0", "3", "13", "21", "23", "24", "2", "1",
                                          "3", "4", "13", "10", "23", "24", "0"};
    std::vector<int> numbers;
    for (const auto& g : groups) numbers.push_back(std::stoi(g));
    useGroups(numbers);
    startTest();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(list(), groups);
    const auto key = answerKey();
    const auto drawn = pages;
    ASSERT_EQ(drawn.size(), 4u);

    pages.clear();
    startTest();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(answerKey(), key);
    EXPECT_EQ(pages, drawn);
    EXPECT_EQ(list(), groups);
}

TEST_F(RepeatList, TheNewTestButtonCancelsTheRepeat) {
    Window1& win = w();
    // No test is run: these lines put the window by hand into a state with the list filled, a
    // repeat pending and its icon shown.
    setKey({{0, "0"}, {60, "0"}});
    win.setrepeat();
    Module1::retest = true;
    win.BevelButton1->setIcon(res::repeat());
    win.BevelButton5->setVisible(true);
    win.BevelButton5_Action();
    EXPECT_FALSE(Module1::retest);
    EXPECT_EQ(win.BevelButton1->Icon(), res::go());
    EXPECT_EQ(win.retestlist->table().RowCount(), 0);
    EXPECT_FALSE(win.BevelButton5->isHidden());
}
