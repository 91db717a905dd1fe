#pragma once
// The options window: the level, beats in a bar, bars in a test, the mode
// and next-bar timing, repeat, accuracy, the input method with the MIDI
// device, and MIDI echo. Every control writes its setting at once; there is
// no OK or Cancel, and closing the window does nothing more.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QSlider>
#include <functional>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"

class optionwin : public QDialog {
    Q_OBJECT
public:
    // The open instance, or a new one (its opening runs when it is made).
    static optionwin* get();
    // True while an instance exists (for tests).
    static bool exists();
    optionwin();
    ~optionwin() override;
    // Shows the window modally; returns when the player closes it. On the
    // test clock it shows the window modal without waiting, since a nested
    // event loop would never see virtual time move.
    void ShowModal();
    // Closes the window; the instance goes away.
    void Close();

    // The one message box of the program; it waits for the player's click
    // except on the test clock. Tests replace it to see what it was asked
    // to show.
    static std::function<void(const QString& text)> messageBox;

    // ---- controls, in creation order ------------------------------------------
    QGroupBox* GroupBox1 = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* Label1 = nullptr;
    QRadioButton* RadioButton7 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    ui::PictureButton* BevelButton6 = nullptr;
    ui::PictureButton* BevelButton5 = nullptr;
    ui::PictureButton* BevelButton4 = nullptr;
    ui::PictureButton* BevelButton3 = nullptr;
    ui::PictureButton* BevelButton1 = nullptr;
    ui::Label* Label4 = nullptr;
    QRadioButton* RadioButton8 = nullptr;
    ui::PictureButton* BevelButton8 = nullptr;
    ui::PictureButton* BevelButton7 = nullptr;
    ui::PictureButton* BevelButton2 = nullptr;
    QRadioButton* RadioButton21 = nullptr;
    ui::PictureButton* BevelButton9 = nullptr;
    ui::Label* Label15 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* RadioButton10 = nullptr;
    QRadioButton* RadioButton9 = nullptr;
    QRadioButton* RadioButton11 = nullptr;
    QRadioButton* RadioButton12 = nullptr;
    ui::Canvas* Canvas1 = nullptr;
    ui::Canvas* Canvas2 = nullptr;
    ui::Canvas* Canvas3 = nullptr;
    ui::Canvas* Canvas4 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QRadioButton* RadioButton13 = nullptr;
    QRadioButton* RadioButton14 = nullptr;
    QRadioButton* RadioButton15 = nullptr;
    QRadioButton* RadioButton16 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Label* Label6 = nullptr;
    ui::Label* Label7 = nullptr;
    ui::Label* Label8 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QRadioButton* RadioButton18 = nullptr;
    ui::Label* Label9 = nullptr;
    ui::Label* Label10 = nullptr;
    ui::Label* Label11 = nullptr;
    ui::Label* Label12 = nullptr;
    ui::Label* Label13 = nullptr;
    QSlider* Slider1 = nullptr;
    ui::Label* Label14 = nullptr;
    QRadioButton* RadioButton17 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QRadioButton* RadioButton19 = nullptr;
    ui::ListBox* Listbox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QRadioButton* RadioButton20 = nullptr;
    QComboBox* PopupMenu1 = nullptr;
    ui::Label* Label16 = nullptr;

    // ---- form (options/OptionWindowForm.cpp) -------------------------------------
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();

    // ---- level choice (options/LevelChoice.cpp) ------------------------------------
    void RadioButton1_Action();
    void RadioButton2_Action();
    void RadioButton3_Action();
    void RadioButton4_Action();
    void RadioButton5_Action();
    void RadioButton6_Action();
    void RadioButton7_Action();
    void RadioButton8_Action();
    void RadioButton21_Action();
    void BevelButton1_Action();
    void BevelButton2_Action();
    void BevelButton3_Action();
    void BevelButton4_Action();
    void BevelButton5_Action();
    void BevelButton6_Action();
    void BevelButton7_Action();
    void BevelButton8_Action();
    void BevelButton9_Action();

    // ---- beats, bars and mode (options/TestSettings.cpp) -----------------------------
    void RadioButton9_Action();
    void RadioButton10_Action();
    void RadioButton11_Action();
    void RadioButton12_Action();
    void RadioButton13_Action();
    void RadioButton14_Action();
    void RadioButton15_Action();
    void RadioButton16_Action();
    void RadioButton17_Action();
    void RadioButton18_Action();
    void Slider1_ValueChanged();
    void Slider1_Open();

    // ---- repeat, input and accuracy (options/InputSettings.cpp) ------------------------
    void CheckBox2_Action();
    void CheckBox2_Open();
    void RadioButton19_Action();
    bool Listbox1_CellClick(int row, int column, int x, int y);
    void CheckBox1_Action();
    void CheckBox1_Open();
    void RadioButton20_Action();
    void PopupMenu1_Open();
    void PopupMenu1_Change();

    // ---- window events (options/OptionWindow.cpp) ----------------------------------------
    void Event_Close();
    void Event_Open();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    // Selects a radio button as code does; its action handler runs when it
    // becomes selected. One that is selected already runs its handler too, so
    // the controls a handler shows, hides, enables or disables always agree
    // with the settings the window opened with.
    void select(QRadioButton* button);
    // Makes a radio button at its form place (window coordinates) and hooks
    // it to its handler.
    QRadioButton* makeRadio(QWidget* parent, int left, int top, int width, int height, const char* caption,
                            bool selected, void (optionwin::*handler)(), const char* name);
    // Hooks a radio button's "becomes selected" to its action handler.
    void hookRadio(QRadioButton* button, void (optionwin::*handler)(), const char* name);
    void centreOverMainWindow();
    // Ends this instance: the next request builds a new window.
    void endInstance();

    struct RadioHook {
        QRadioButton* button;
        void (optionwin::*handler)();
        const char* name;
    };
    std::vector<RadioHook> radioHandlers_;
    bool closing_ = false;
};
