// The level choice, beats and bars, the mode and the next-bar slider.
#include "OptionsFixture.h"
#include "app/Module1.h"

namespace {

using LevelChoiceTest = OptionsFixture;

TEST_F(LevelChoiceTest, EveryPictureWritesItsPairAndSelectsItsButtonFromLevel11) {
    openWindow();
    struct Case {
        // Pointers to members, because each round closes the window and builds another. Plain
        // control pointers would belong to a window that is gone.
        ui::PictureButton* optionwin::*picture;
        QRadioButton* optionwin::*radio;
        Module1::Integer level, stlevel;
    };
    const Case cases[] = {
        {&optionwin::BevelButton1, &optionwin::RadioButton1, 2, 0},
        {&optionwin::BevelButton2, &optionwin::RadioButton2, 5, 0},
        {&optionwin::BevelButton3, &optionwin::RadioButton3, 7, 0},
        {&optionwin::BevelButton4, &optionwin::RadioButton4, 13, 0},
        {&optionwin::BevelButton5, &optionwin::RadioButton5, 17, 0},
        {&optionwin::BevelButton6, &optionwin::RadioButton6, 24, 0},
        {&optionwin::BevelButton7, &optionwin::RadioButton7, 27, 0},
        {&optionwin::BevelButton8, &optionwin::RadioButton8, 30, 0},
    };
    for (const Case& c : cases) {
        // Start from the one choice whose lowest number is not 0.
        optionwin& o = options();
        // Beginning with the pair 11 and 9 makes a forgotten stlevel visible: the 9 would stay,
        // and level 2 would then have a lowest number above its highest.
        o.BevelButton9->click();
        ASSERT_EQ(Module1::level, 11);
        ASSERT_EQ(Module1::stlevel, 9);
        ASSERT_TRUE(o.RadioButton21->isChecked());

        (o.*c.picture)->click();
        EXPECT_EQ(Module1::level, c.level);
        EXPECT_EQ(Module1::stlevel, c.stlevel) << "level " << c.level;
        EXPECT_TRUE((o.*c.radio)->isChecked());
        EXPECT_FALSE(o.RadioButton21->isChecked());

        // Its radio button, or the same picture again, leaves the same pair.
        (o.*c.radio)->click();
        (o.*c.picture)->click();
        EXPECT_EQ(Module1::level, c.level);
        EXPECT_EQ(Module1::stlevel, c.stlevel);

        // Reopening shows the choice.
        optionwin& again = reopenOptions();
        // The window left open here is the one that options() returns in the next round.
        EXPECT_TRUE((again.*c.radio)->isChecked());
        EXPECT_EQ(Module1::stlevel, c.stlevel);
    }
}

TEST_F(LevelChoiceTest, EveryRadioButtonWritesItsOwnPair) {
    openWindow();
    optionwin& o = options();
    struct Case {
        // Plain pointers are enough here, as one window serves all the cases.
        QRadioButton* button;
        Module1::Integer level, stlevel;
    };
    const Case cases[] = {
        {o.RadioButton1, 2, 0},   {o.RadioButton21, 11, 9}, {o.RadioButton2, 5, 0},
        {o.RadioButton3, 7, 0},   {o.RadioButton4, 13, 0},  {o.RadioButton5, 17, 0},
        {o.RadioButton6, 24, 0},  {o.RadioButton7, 27, 0},  {o.RadioButton8, 30, 0},
    };
    for (const Case& c : cases) {
        // From another choice, with a pair that no choice has.
        (c.button == o.RadioButton21 ? o.RadioButton1 : o.RadioButton21)->click();
        // These follow the click above because that click writes a pair of its own and would
        // overwrite them.
        Module1::level = 99;
        Module1::stlevel = 98;
        c.button->click();
        EXPECT_TRUE(c.button->isChecked());
        EXPECT_EQ(Module1::level, c.level);
        EXPECT_EQ(Module1::stlevel, c.stlevel) << "level " << c.level;
    }
}

// The pair 11 and 9 is the one choice whose lowest number opening could spoil by writing 0. The
// clicks after that go away from it and back, so both numbers must change each time.
TEST_F(LevelChoiceTest, Level11KeepsItsLowestNumberWhenTheWindowOpens) {
    openWindow();
    Module1::level = 11;
    Module1::stlevel = 9;
    optionwin& o = options();
    EXPECT_TRUE(o.RadioButton21->isChecked());
    EXPECT_EQ(Module1::level, 11);
    EXPECT_EQ(Module1::stlevel, 9);
    o.RadioButton1->click();
    EXPECT_EQ(Module1::level, 2);
    EXPECT_EQ(Module1::stlevel, 0);
    o.RadioButton21->click();
    EXPECT_EQ(Module1::level, 11);
    EXPECT_EQ(Module1::stlevel, 9);
}

using BarAndModeTest = OptionsFixture;

TEST_F(BarAndModeTest, BeatsAndBarsButtonsWriteTheirValues) {
    Window1& w = openWindow();
    optionwin& o = options();
    // The window opens with 4 beats selected, so 4 comes last. As the first click it would change
    // nothing and prove nothing.
    const std::pair<QRadioButton*, Module1::Integer> beats[] = {
        {o.RadioButton9, 2}, {o.RadioButton10, 3}, {o.RadioButton12, 5}, {o.RadioButton11, 4}};
    for (auto [button, value] : beats) {
        button->click();
        EXPECT_EQ(w.beatsinbar, value);
    }
    // The same order as for the beats: 4 bars is selected at the start and is therefore clicked
    // last.
    const std::pair<QRadioButton*, Module1::Integer> bars[] = {
        {o.RadioButton14, 8}, {o.RadioButton15, 12}, {o.RadioButton16, 16}, {o.RadioButton13, 4}};
    for (auto [button, value] : bars) {
        button->click();
        EXPECT_EQ(w.bars, value);
    }
    // Leaves 5 beats and 16 bars behind, so that a reopened window showing the form's own
    // selection of 4 and 4 would fail.
    o.RadioButton12->click();
    o.RadioButton16->click();
    optionwin& again = reopenOptions();
    EXPECT_TRUE(again.RadioButton12->isChecked());
    EXPECT_TRUE(again.RadioButton16->isChecked());
}

// The slider runs against the setting: earlychange is 100 minus its value, so the left end, 0,
// gives 100 and the right end, 90, gives 10.
TEST_F(BarAndModeTest, SliderEndsGiveEarlyChange100And10AndTheModeSwitchesIt) {
    Window1& w = openWindow();
    optionwin& o = options();
    EXPECT_FALSE(o.Slider1->isEnabled());  // listen then copy
    EXPECT_EQ(o.Label14->text(), "80");

    o.RadioButton18->click();
    EXPECT_FALSE(w.listenplay);
    EXPECT_TRUE(o.Slider1->isEnabled());

    o.Slider1->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(Module1::earlychange, 100);
    EXPECT_EQ(o.Label14->text(), "100");
    o.Slider1->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Module1::earlychange, 10);
    EXPECT_EQ(o.Label14->text(), "10");
    // One page back is 10 steps: the slider goes from 90 to 80, and earlychange from 10 to 20.
    o.Slider1->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(Module1::earlychange, 20);

    o.RadioButton17->click();
    EXPECT_TRUE(w.listenplay);
    EXPECT_FALSE(o.Slider1->isEnabled());
    // Going back to listen then copy only disables the slider; its position and earlychange stay
    // for the next change of mode.
    EXPECT_EQ(o.Slider1->value(), 80);
    EXPECT_EQ(Module1::earlychange, 20);

    optionwin& again = reopenOptions();
    // The reopened slider is set from the stored 20 as 100 - 20 = 80, while the label shows the 20
    // itself.
    EXPECT_EQ(again.Slider1->value(), 80);
    EXPECT_EQ(again.Label14->text(), "20");
}

TEST_F(BarAndModeTest, AnEarlyChangeTheSliderCannotShowComesBackAtItsNearestEnd) {
    openWindow();
    Module1::earlychange = 400;  // only a damaged data file gives this
    optionwin& o = options();
    // 100 - 400 is -300, which the slider limits to its minimum, 0. The value is then written back
    // as 100 - 0 = 100, so here opening the window does change the setting.
    EXPECT_EQ(o.Slider1->value(), 0);
    EXPECT_EQ(Module1::earlychange, 100);
    EXPECT_EQ(o.Label14->text(), "100");
}

}  // namespace
