// The level choice: nine pairs of a radio button and a picture button. A
// radio button writes its whole range when it becomes selected; a picture
// button selects its radio button (which writes the range when it was not
// selected yet) and then writes the level itself.
#include "app/Module1.h"
#include "options/OptionSettings.h"
#include "options/OptionWindow.h"
#include "platform/Failure.h"

namespace {

// The choices in the order of options::kLevels.
enum Choice { L1 = 0, L1T, L2, L3, L4, L5, L6, L7, L8 };

void writeRange(QRadioButton* button, Choice c) {
    if (!platform::deref(button, "level button").isChecked()) return;
    Module1::level = options::kLevels[c].level;
    Module1::stlevel = options::kLevels[c].stlevel;
}

// The picture beside a radio button. Picking it from another choice runs the
// radio button's handler, so the lowest number always belongs with the level;
// the pictures of l4 and l1t also write their lowest number themselves.
void pickPicture(QRadioButton* button, Choice c, bool writesLowest) {
    platform::deref(button, "level button").setChecked(true);
    if (writesLowest) Module1::stlevel = options::kLevels[c].stlevel;
    Module1::level = options::kLevels[c].level;
}

}  // namespace

void optionwin::RadioButton1_Action() { writeRange(RadioButton1, L1); }
void optionwin::RadioButton2_Action() { writeRange(RadioButton2, L2); }
void optionwin::RadioButton3_Action() { writeRange(RadioButton3, L3); }
void optionwin::RadioButton4_Action() { writeRange(RadioButton4, L4); }
void optionwin::RadioButton5_Action() { writeRange(RadioButton5, L5); }
void optionwin::RadioButton6_Action() { writeRange(RadioButton6, L6); }
void optionwin::RadioButton7_Action() { writeRange(RadioButton7, L7); }
void optionwin::RadioButton8_Action() { writeRange(RadioButton8, L8); }
void optionwin::RadioButton21_Action() { writeRange(RadioButton21, L1T); }

void optionwin::BevelButton1_Action() { pickPicture(RadioButton1, L1, false); }
void optionwin::BevelButton2_Action() { pickPicture(RadioButton2, L2, false); }
void optionwin::BevelButton3_Action() { pickPicture(RadioButton3, L3, false); }
void optionwin::BevelButton4_Action() { pickPicture(RadioButton4, L4, true); }
void optionwin::BevelButton5_Action() { pickPicture(RadioButton5, L5, false); }
void optionwin::BevelButton6_Action() { pickPicture(RadioButton6, L6, false); }
void optionwin::BevelButton7_Action() { pickPicture(RadioButton7, L7, false); }
void optionwin::BevelButton8_Action() { pickPicture(RadioButton8, L8, false); }
void optionwin::BevelButton9_Action() { pickPicture(RadioButton21, L1T, true); }
