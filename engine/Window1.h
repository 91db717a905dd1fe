#pragma once
// The main window. Its class carries the members of several parts of the
// program, each defined in the folder it belongs to:
//   engine/     the form, opening and closing, tempo/instrument/window
//               buttons, test control, the test tick, taps, pitch walk,
//               repeat list, replay and the time conversions
//   notation/   the notation canvas's paint handler (the bar generator)
//   scoring/    correctnotelist, showresults, loaddata, savedata, the line
//               scrambler and the answer key's cell click
#include <QGroupBox>
#include <QSlider>
#include <QComboBox>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/LookAhead.h"
#include "platform/Timer.h"
#include "platform/audio/NotePlayer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"

class Window1 : public QWidget {
    Q_OBJECT
public:
    using Integer = std::int64_t;

    // The single main window: created by the start-up, reachable from
    // everywhere while it exists.
    static Window1* instance();
    Window1();
    ~Window1() override;

    // ---- properties -----------------------------------------------------
    std::array<Integer, 101> place{};  // tap marks of the current bar, beat units; -1 none
    Integer notecount = 0;
    Integer newtick = 0;
    Integer lastticktime = 0;
    bool newpagecheck = false;
    Integer beatsinbar = 4;
    Integer pagenumber = 0;
    Integer startofnote = 0;
    Integer continuoustime = 0;
    Integer notesinbar = 0;
    Integer notessofar = 0;
    Integer bars = 4;
    Integer notesplayedsofar = 0;
    Integer nextnote = 0;
    bool listening = false;
    bool listenplay = true;
    bool allowplay = true;
    Integer lastnotesounded = 0;
    bool refreshcanvas2 = false;
    Integer refreshrow = 0;
    // The moment (microseconds) the note that the test tick or the replay
    // sounded last was due at (engine/LookAhead.cpp).
    std::int64_t lastnotedue = 0;
    // The sounds handed to the output ahead of their moments
    // (engine/LookAhead.h): the clicks of the test or the replay, and the
    // first answer-key row not yet handed over.
    engine::Metronome metronome;
    Integer rowsqueued = 0;
    // The tick in which the count-in of the armed test begins: the tick in
    // which the pause before it is due to end, known when the test is armed.
    std::optional<Integer> countinstart;

    // ---- controls, in creation order --------------------------------------
    platform::Timer Timer1{platform::Timer::Mode::Multiple, 10};
    ui::Canvas* Canvas1 = nullptr;
    ui::TextField* TextField1 = nullptr;
    ui::Canvas* Canvas2 = nullptr;
    ui::ListBox* notelist = nullptr;
    platform::Timer prestarttimer{platform::Timer::Mode::Single, 2000};
    ui::Label* lisplaylabel = nullptr;
    ui::PictureButton* BevelButton1 = nullptr;
    ui::PictureButton* BevelButton2 = nullptr;
    ui::PictureButton* BevelButton3 = nullptr;
    QGroupBox* resultbox = nullptr;
    ui::Label* perfect = nullptr;
    ui::Label* close = nullptr;
    ui::Label* whoops = nullptr;
    ui::Label* summary = nullptr;
    ui::Label* summary2 = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* tacclabel = nullptr;
    ui::Label* ttestslabel = nullptr;
    ui::Label* thitslabel = nullptr;
    ui::Label* tnearlabel = nullptr;
    ui::Label* tmisslabel = nullptr;
    ui::Label* tnoteslabel = nullptr;
    ui::PictureButton* BevelButton4 = nullptr;
    NotePlayer NotePlayer1;
    QSlider* Slider1 = nullptr;
    ui::Label* tmisslabel1 = nullptr;
    ui::Label* tempolabel = nullptr;
    ui::ListBox* retestlist = nullptr;
    ui::PictureButton* BevelButton5 = nullptr;
    platform::Timer replaytimer{platform::Timer::Mode::Multiple, 10};
    QComboBox* PopupMenu1 = nullptr;
    ui::Label* inslabel = nullptr;
    platform::Timer endtimer{platform::Timer::Mode::Single, 500};

    // ---- form (engine/Window1Form.cpp) -------------------------------------
    void Layout();
    void CreateControls();

    // ---- event handlers ------------------------------------------------------
    void Timer1_Action();                                       // engine/TestTick.cpp
    void Canvas1_Paint(ui::Graphics& g);                        // notation/BarGenerator.cpp
    bool TextField1_KeyDown(const QString& key, Integer momentMicros); // engine/Taps.cpp
    void Canvas2_Paint(ui::Graphics& g);                        // engine/Taps.cpp
    bool notelist_CellClick(int row, int column, int x, int y); // scoring/CorrectNoteList.cpp
    void prestarttimer_Action();                                // engine/TestControl.cpp
    void BevelButton1_Action();                                 // engine/TestControl.cpp
    void BevelButton2_Action();                                 // engine/WindowButtons.cpp
    void BevelButton3_Action();                                 // engine/WindowButtons.cpp
    void BevelButton4_Action();                                 // engine/WindowButtons.cpp
    void Slider1_Open();                                        // engine/WindowButtons.cpp
    void Slider1_ValueChanged();                                // engine/WindowButtons.cpp
    void BevelButton5_Action();                                 // engine/RepeatList.cpp
    void replaytimer_Action();                                  // engine/Replay.cpp
    void PopupMenu1_Open();                                     // engine/WindowButtons.cpp
    void PopupMenu1_Change();                                   // engine/WindowButtons.cpp
    void endtimer_Action();                                     // engine/TestControl.cpp

    // ---- window events (engine/Window1Open.cpp) -------------------------------
    void AddMenuHandlers();
    void Event_Open();
    void Event_Close();
    bool _HelpMenu_Action();

    // ---- methods -----------------------------------------------------------------
    void correctnotelist();                 // scoring/CorrectNoteList.cpp
    void starttest();                       // engine/TestControl.cpp
    QString createnote(Integer previous);   // engine/PitchWalk.cpp
    void showresults();                     // scoring/ShowResults.cpp
    void loaddata();                        // scoring/DataFile.cpp
    void savedata();                        // scoring/DataFile.cpp
    QString decpw(const QString& line);     // scoring/Scrambler.cpp
    QString encpw(const QString& text);     // scoring/Scrambler.cpp
    Integer ts(Integer units);              // engine/TimeConversions.cpp
    Integer tempoplace(Integer ticks);      // engine/TimeConversions.cpp
    void setrepeat();                       // engine/RepeatList.cpp
    Integer replayts(Integer ticks);        // engine/TimeConversions.cpp
    Integer replaymetts(Integer units);     // engine/TimeConversions.cpp

    // The six totals labels, as the opening and every save show them
    // (scoring/DataFile.cpp).
    void showTotals();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The data file in this run (scoring/DataFile.cpp). A file that exists
    // but could not be read is never saved over: its totals would be lost.
    // The opening calls dataFileNotRead when it ends before the load has
    // read the file (or found none).
    void dataFileNotRead(const std::string& why);
    bool dataFileRead_ = false;
    bool dataFileKept_ = false;
    bool saveFailureTold_ = false;

    bool opened_ = false;
};
