// The options window's life: one instance at most, built from its form,
// opened from the current settings, shown modally, and gone once closed.
#include "options/OptionWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

#include "app/Module1.h"
#include "engine/Window1.h"
#include "options/OptionSettings.h"
#include "platform/Failure.h"
#include "platform/Scheduler.h"
#include "platform/TextNumbers.h"

namespace {
optionwin* theOptions = nullptr;

// On the test clock a nested event loop would never see virtual time move,
// so modal windows are shown without waiting there.
bool onTestClock() { return dynamic_cast<platform::TestScheduler*>(&platform::scheduler()) != nullptr; }
}  // namespace

std::function<void(const QString&)> optionwin::messageBox = [](const QString& text) {
    auto* box = new QMessageBox(QApplication::activeModalWidget());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setText(text);
    if (onTestClock()) {
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        return;
    }
    box->exec();
};

optionwin* optionwin::get() {
    if (!theOptions) theOptions = new optionwin;
    return theOptions;
}

bool optionwin::exists() { return theOptions != nullptr; }

optionwin::optionwin() : QDialog(Window1::instance()) {
    Layout();
    CreateControls();
    // The controls' open events, then the window's: they set the controls
    // from the current settings.
    platform::runHandler("Slider1 open", [this] { Slider1_Open(); });
    platform::runHandler("CheckBox2 open", [this] { CheckBox2_Open(); });
    platform::runHandler("CheckBox1 open", [this] { CheckBox1_Open(); });
    platform::runHandler("PopupMenu1 open", [this] { PopupMenu1_Open(); });
    platform::runHandler("options open", [this] { Event_Open(); });
}

optionwin::~optionwin() {
    if (theOptions == this) theOptions = nullptr;
}

void optionwin::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    centreOverMainWindow();
    if (onTestClock()) {
        show();
        return;
    }
    exec();
}

// Over the window it was opened from, as far as the screen allows. Qt's own
// placement guesses at window frames and can land well off centre.
void optionwin::centreOverMainWindow() {
    QWidget* const main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!main) return;
    QRect frame(QPoint(0, 0), frameGeometry().size());
    frame.moveCenter(main->frameGeometry().center());
    if (const QScreen* screen = main->screen()) {
        const QRect room = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() - frame.width() + 1)));
        frame.moveTop(std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() - frame.height() + 1)));
    }
    move(frame.topLeft());
}

void optionwin::Close() {
    close();
    if (theOptions == this) theOptions = nullptr;
    delete this;
}

void optionwin::closeEvent(QCloseEvent* event) {
    endInstance();
    QDialog::closeEvent(event);
}

// Also reached by the Escape key, which hides a dialog without a close event.
void optionwin::done(int result) {
    QDialog::done(result);
    endInstance();
}

void optionwin::endInstance() {
    if (closing_) return;
    closing_ = true;
    platform::runHandler("options close", [this] { Event_Close(); });
    if (theOptions == this) theOptions = nullptr;
    deleteLater();
}

void optionwin::hookRadio(QRadioButton* button, void (optionwin::*handler)(), const char* name) {
    radioHandlers_.push_back({button, handler, name});
    connect(button, &QRadioButton::toggled, this, [this, handler, name](bool selected) {
        if (selected) platform::runHandler(name, [this, handler] { (this->*handler)(); });
    });
}

void optionwin::select(QRadioButton* button) {
    if (!button->isChecked()) {
        button->setChecked(true);  // runs its handler
        return;
    }
    for (const RadioHook& hook : radioHandlers_)
        if (hook.button == button) platform::runHandler(hook.name, [this, h = hook.handler] { (this->*h)(); });
}

void optionwin::Event_Open() {
    Window1& main = platform::deref(Window1::instance(), "main window");
    const std::array<QRadioButton*, 9> levels = {RadioButton1, RadioButton21, RadioButton2,
                                                 RadioButton3, RadioButton4,  RadioButton5,
                                                 RadioButton6, RadioButton7,  RadioButton8};
    const std::array<QRadioButton*, 4> beats = {RadioButton9, RadioButton10, RadioButton11, RadioButton12};
    const std::array<QRadioButton*, 4> bars = {RadioButton13, RadioButton14, RadioButton15, RadioButton16};
    // A value outside its table selects nothing in its group.
    if (const int i = options::levelChoiceOf(Module1::level); i >= 0) select(levels[i]);
    if (const int i = options::indexIn(options::kBeatsInBar, main.beatsinbar); i >= 0) select(beats[i]);
    if (const int i = options::indexIn(options::kBarsInTest, main.bars); i >= 0) select(bars[i]);
    select(main.listenplay ? RadioButton17 : RadioButton18);
    select(Module1::midiinput ? RadioButton20 : RadioButton19);
    Slider1->setMaximum(options::kSliderMaximum);
    Slider1->setMinimum(options::kSliderMinimum);
    Slider1->setPageStep(options::kSliderStep);
    Slider1->setValue(options::sliderForEarlyChange(Module1::earlychange));
    Label14->setText(platform::Str(Module1::earlychange));
}

void optionwin::Event_Close() {}
