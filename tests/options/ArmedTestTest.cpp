// A test armed after the player changed the options runs with them.
#include "OptionsFixture.h"
#include "app/Module1.h"
#include "platform/TextNumbers.h"
#include "platform/audio/Sound.h"
#include "resources/Resources.h"

namespace {

using ArmedAfterOptionsTest = OptionsFixture;

TEST_F(ArmedAfterOptionsTest, RunsWithTheChosenLevelBeatsBarsAndMode) {
    Window1& w = openWindow();
    ASSERT_NE(res::hi(), nullptr);
    clock.inject([&] { w.BevelButton2->click(); });  // the options button
    ASSERT_TRUE(optionwin::exists());
    optionwin& o = options();
    o.BevelButton9->click();   // groups 9 to 11 only
    o.RadioButton10->click();  // 3 beats
    o.RadioButton14->click();  // 8 bars
    o.RadioButton18->click();  // play right through
    o.Slider1->triggerAction(QAbstractSlider::SliderToMaximum);  // next bar 10 beat units early
    o.close();                 // the close box
    ASSERT_FALSE(optionwin::exists());

    clock.inject([&] { w.BevelButton1->click(); });  // arm: makes and closes an options window
    EXPECT_FALSE(optionwin::exists());
    EXPECT_EQ(Module1::level, 11);
    EXPECT_EQ(Module1::stlevel, 9);
    EXPECT_EQ(w.beatsinbar, 3);
    EXPECT_EQ(w.bars, 8);
    EXPECT_FALSE(w.listenplay);
    EXPECT_EQ(Module1::earlychange, 10);

    audioLog.clear();
    clock.advanceMs(2000);
    ASSERT_TRUE(w.Timer1.Enabled());
    const std::int64_t start = Module1::startruntime;
    for (int i = 0; i < 60 * 60 && w.Timer1.Enabled(); ++i) clock.advanceMs(1000.0 / 60);
    ASSERT_FALSE(w.Timer1.Enabled()) << "the test did not end";

    // Bars of three beats: the high click closes every bar, 180 ticks apart.
    std::vector<std::int64_t> his;
    const auto clips = audioLog.clips();
    const auto times = audioLog.clipTimes();
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i] == &res::hi()->clip()) his.push_back(times[i] - start);
    ASSERT_GE(his.size(), 3u);
    for (std::size_t i = 1; i < his.size(); ++i) EXPECT_EQ(his[i] - his[i - 1], 180);

    // Eight bars of groups 9 to 11, besides the crotchets (group 0) that
    // open the test and close its last bar.
    const platform::TextTable& key = w.notelist->table();
    ASSERT_GT(key.RowCount(), 0);
    std::int64_t last = 0;
    int chosen = 0;
    for (int r = 0; r < key.RowCount(); ++r) {
        last = std::max(last, platform::truncToInt(platform::Val(key.Cell(r, 0))));
        const QString group = key.Cell(r, 4);
        if (group.isEmpty()) continue;
        const auto g = platform::truncToInt(platform::Val(group));
        EXPECT_TRUE(g == 0 || (g >= 9 && g <= 11)) << "group " << g;
        chosen += g != 0;
    }
    EXPECT_EQ(chosen, 8 * 3 - 3);
    EXPECT_GE(last, 7 * 180);
    EXPECT_LT(last, 8 * 180);
}

}  // namespace
