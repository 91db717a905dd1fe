// Repeat, the input method with the MIDI device list, MIDI echo and the
// accuracy tolerance.
#include <QSignalBlocker>

#include "app/Module1.h"
#include "engine/Window1.h"
#include "options/OptionSettings.h"
#include "options/OptionWindow.h"
#include "platform/Failure.h"
#include "platform/midi/PortMidiKit.h"
#include "resources/Resources.h"

void optionwin::CheckBox2_Action() {
    if (platform::deref(CheckBox2, "CheckBox2").isChecked()) {
        Module1::reptest = true;  // takes effect when a test ends
        return;
    }
    // Switching repeat off cancels a pending repeat completely.
    Module1::reptest = false;
    Module1::retest = false;
    Window1& main = platform::deref(Window1::instance(), "main window");
    platform::deref(main.retestlist, "retestlist").table().DeleteAllRows();
    ui::PictureButton& start = platform::deref(main.BevelButton1, "start button");
    if (start.Icon() && start.Icon() == res::repeat()) start.setIcon(res::go());
}

void optionwin::CheckBox2_Open() { platform::deref(CheckBox2, "CheckBox2").setChecked(Module1::reptest); }

void optionwin::RadioButton19_Action() {
    Module1::midiinput = false;
    platform::deref(Listbox1, "Listbox1").setVisible(false);
}

void optionwin::RadioButton20_Action() {
    if (Module1::midiinputpos) {
        Module1::midiinput = true;
        ui::ListBox& list = platform::deref(Listbox1, "Listbox1");
        list.setVisible(true);
        options::listInputDevices(platform::deref(Module1::pm.get(), "MIDI system"), list.table());
        list.clearSelection();
        // The stream stays as it is until the player picks a device.
        return;
    }
    if (messageBox) messageBox(QStringLiteral("No MIDI input device found."));
    Module1::midiinput = false;
    // An exclusive set cannot be left empty: selecting the keyboard clears
    // "Midi" and hides the list.
    platform::deref(RadioButton20, "RadioButton20").setChecked(false);
    select(&platform::deref(RadioButton19, "RadioButton19"));
}

// Opens the device whose number stands in the clicked row. The rows list
// only inputs, so the row index is a device number only where every input
// is numbered before every output, which PortMidi does not promise.
bool optionwin::Listbox1_CellClick(int row, int /*column*/, int /*x*/, int /*y*/) {
    if (!Module1::s || !Listbox1) return false;
    const platform::TextTable& list = Listbox1->table();
    if (row < 0 || row >= list.RowCount()) return false;
    options::openChosenDevice(*Module1::s, options::deviceOfRow(list, row));
    return false;
}

void optionwin::CheckBox1_Action() {
    Module1::playmidinotes = platform::deref(CheckBox1, "CheckBox1").isChecked();
}

void optionwin::CheckBox1_Open() { platform::deref(CheckBox1, "CheckBox1").setChecked(Module1::playmidinotes); }

void optionwin::PopupMenu1_Open() {
    QComboBox& menu = platform::deref(PopupMenu1, "PopupMenu1");
    {
        // The first row added becomes the selection by itself; that is not
        // the player's choice and must not reach skillcorrect.
        const QSignalBlocker quiet(menu);
        menu.addItems(options::accuracyRows());
    }
    if (Module1::skillcorrect >= 0 && Module1::skillcorrect < menu.count())
        menu.setCurrentIndex(int(Module1::skillcorrect));
}

void optionwin::PopupMenu1_Change() {
    const int row = platform::deref(PopupMenu1, "PopupMenu1").currentIndex();
    if (row >= 0) Module1::skillcorrect = row;
}
