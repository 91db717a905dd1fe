// Beats in a bar, bars in a test, the mode and the next-bar slider. Each
// writes its value into the main window or Module1 at once; the next test
// reads it.
#include "app/Module1.h"
#include "engine/Window1.h"
#include "options/OptionSettings.h"
#include "options/OptionWindow.h"
#include "platform/Failure.h"
#include "platform/TextNumbers.h"

namespace {

Window1& mainWindow() { return platform::deref(Window1::instance(), "main window"); }

void setBeats(std::size_t choice) { mainWindow().beatsinbar = options::kBeatsInBar[choice]; }
void setBars(std::size_t choice) { mainWindow().bars = options::kBarsInTest[choice]; }

}  // namespace

void optionwin::RadioButton9_Action() { setBeats(0); }
void optionwin::RadioButton10_Action() { setBeats(1); }
void optionwin::RadioButton11_Action() { setBeats(2); }
void optionwin::RadioButton12_Action() { setBeats(3); }

void optionwin::RadioButton13_Action() { setBars(0); }
void optionwin::RadioButton14_Action() { setBars(1); }
void optionwin::RadioButton15_Action() { setBars(2); }
void optionwin::RadioButton16_Action() { setBars(3); }

// Listen then copy: the page turns one tick before the bar's end, so the
// next-bar slider has nothing to say.
void optionwin::RadioButton17_Action() {
    mainWindow().listenplay = true;
    platform::deref(Slider1, "Slider1").setEnabled(false);
}

void optionwin::RadioButton18_Action() {
    mainWindow().listenplay = false;
    platform::deref(Slider1, "Slider1").setEnabled(true);
}

void optionwin::Slider1_ValueChanged() {
    Module1::earlychange = options::earlyChangeForSlider(platform::deref(Slider1, "Slider1").value());
    platform::deref(Label14, "Label14").setText(platform::Str(Module1::earlychange));
}

void optionwin::Slider1_Open() {
    platform::deref(Slider1, "Slider1").setValue(options::sliderForEarlyChange(Module1::earlychange));
}
