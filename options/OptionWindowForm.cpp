// The options window's form: its own properties and its 60 controls, each at
// its place with its caption, font, colour, picture and state at creation.
// Places are given in the window's content coordinates, also for controls in
// a group box; they are turned into the group box's coordinates here.
#include <QHeaderView>

#include "options/OptionSettings.h"
#include "options/OptionWindow.h"
#include "platform/Failure.h"
#include "resources/Resources.h"

namespace {

// Text colour of the two level headings, Label1 and Label3; the other labels keep the black that
// label() gives by default.
constexpr QRgb kViolet = 0x8000FF;

// Form font sizes are pixels on the form's grid, so texts fit the boxes the
// form gives them whatever the screen's resolution. No size: the system font.
using res::formPixelFont;

// Puts `w` at its form place, given in window coordinates, inside `parent`
// (the window or a group box that sits directly in the window).
void place(QWidget* w, QWidget* window, int left, int top, int width, int height) {
    // RadioButton7 is asked for at (35, 423) and sits in GroupBox1, which is at (7, 10), so its
    // own geometry starts at (28, 413). The parent must therefore have its final place before its
    // children are placed; moving it later carries them along.
    QPoint origin(left, top);
    // Only one level of parent is taken off. A widget placed directly in the window, or one
    // without a parent, keeps the numbers as given.
    if (QWidget* p = w->parentWidget(); p && p != window) origin -= p->pos();
    w->setGeometry(QRect(origin, QSize(width, height)));
}

QGroupBox* groupBox(QWidget* window, int left, int top, int width, int height, const char* title,
                    bool bold) {
    auto* box = new QGroupBox(window);
    box->setTitle(QString::fromLatin1(title));
    place(box, window, left, top, width, height);
    box->setFont(formPixelFont("Arial Bold", 14, bold));
    return box;
}

// The parent decides where the label lives, the window only how its numbers are read. The text is
// taken as UTF-8.
ui::Label* label(QWidget* parent, QWidget* window, int left, int top, int width, int height,
                 const char* text, const QFont& f, QRgb colour = 0x000000) {
    auto* l = new ui::Label(parent);
    place(l, window, left, top, width, height);
    l->setText(QString::fromUtf8(text));
    l->setFont(f);
    l->setTextColor(colour);
    return l;
}

// A level picture button: its picture first, then its place; a click runs
// the handler through the event boundary.
ui::PictureButton* pictureButton(QWidget* parent, QWidget* window, Picture* picture, int left, int top,
                                 int width, int height, const char* name, std::function<void()> action) {
    auto* b = new ui::PictureButton(parent);
    b->setIcon(picture);
    place(b, window, left, top, width, height);
    // Tab can reach the button, but clicking it does not take the keyboard focus.
    b->setFocusPolicy(Qt::TabFocus);
    b->name = name;
    b->Action = std::move(action);
    return b;
}

// The four pictures share one top edge and one size, so only the left edge varies. They take no
// focus; the radio button beside each makes the choice.
ui::Canvas* timeSignature(QWidget* parent, QWidget* window, Picture* picture, int left, const char* name) {
    auto* c = new ui::Canvas(parent);
    c->Backdrop = picture;
    place(c, window, left, 32, 38, 63);
    c->setFocusPolicy(Qt::NoFocus);
    c->name = name;
    return c;
}

QCheckBox* checkBox(QWidget* parent, QWidget* window, int left, int top, int width, int height,
                    const char* caption) {
    auto* b = new QCheckBox(parent);
    place(b, window, left, top, width, height);
    b->setText(QString::fromLatin1(caption));
    b->setFont(formPixelFont("System"));
    return b;
}

}  // namespace

// Sets the initial mark before hooking the handler, so building the form does not run a handler
// and overwrite a stored setting with the form's default. Qt by default lets one radio button per
// parent be on, so the parent passed here also decides which buttons exclude each other.
QRadioButton* optionwin::makeRadio(QWidget* parent, int left, int top, int width, int height, const char* caption,
                                   bool selected, void (optionwin::*handler)(), const char* name) {
    auto* b = new ui::RadioButton(parent);
    place(b, this, left, top, width, height);
    b->setText(QString::fromLatin1(caption));
    b->setFont(formPixelFont("System"));
    b->setChecked(selected);
    hookRadio(b, handler, name);
    return b;
}

// setWindowFlags hides a window that is already showing, so this belongs before the first show.
// CustomizeWindowHint drops the default title bar buttons, which leaves the ones named: close and
// minimise but no maximise, in keeping with the fixed size.
void optionwin::Layout() {
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // The controls stand at fixed numbers with no layout to move them, so the window keeps one
    // size. The furthest right edge is PopupMenu1's, 537 + 273 = 810, and the lowest group boxes
    // end at 540, which both fit.
    setFixedSize(830, 560);
    setSizeGripEnabled(false);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
}

// The order matters: the first half makes GroupBox2, and the second puts Canvas2 to Canvas4 in it.
// Reversed, their parent would be null and they would not belong to the window.
void optionwin::CreateControls() {
    _CreateControls0();
    _CreateControls1();
}

// Qt takes the default Tab order and the stacking of siblings from the order of creation, so
// moving a line here can change both.
void optionwin::_CreateControls0() {
    QWidget* const w = this;
    GroupBox1 = groupBox(w, 7, 10, 396, 530, "SELECT THE RHYTHM GROUPS TO INCLUDE", true);
    QWidget* const g1 = GroupBox1;
    Label3 = label(g1, w, 64, 209, 210, 20, "MORE ADVANCED LEVELS", formPixelFont("Arial", 14, true), kViolet);
    Label2 = label(g1, w, 64, 122, 31, 20, "OR:", formPixelFont("Arial", 14, true));
    Label1 = label(g1, w, 59, 39, 159, 20, "BASIC LEVELS", formPixelFont("Arial", 14, true), kViolet);
    RadioButton7 = makeRadio(g1, 35, 423, 21, 21, "", false, &optionwin::RadioButton7_Action, "RadioButton7");
    RadioButton6 = makeRadio(g1, 35, 376, 21, 21, "", false, &optionwin::RadioButton6_Action, "RadioButton6");
    RadioButton5 = makeRadio(g1, 35, 329, 21, 21, "", false, &optionwin::RadioButton5_Action, "RadioButton5");
    RadioButton4 = makeRadio(g1, 204, 280, 21, 21, "", false, &optionwin::RadioButton4_Action, "RadioButton4");
    RadioButton3 = makeRadio(g1, 35, 280, 21, 21, "", false, &optionwin::RadioButton3_Action, "RadioButton3");
    RadioButton2 = makeRadio(g1, 35, 166, 21, 21, "", false, &optionwin::RadioButton2_Action, "RadioButton2");
    RadioButton1 = makeRadio(g1, 35, 95, 21, 21, "", true, &optionwin::RadioButton1_Action, "RadioButton1");
    BevelButton6 = pictureButton(g1, w, res::l6(), 59, 351, 167, 51, "BevelButton6", [this] { BevelButton6_Action(); });
    BevelButton5 = pictureButton(g1, w, res::l5(), 59, 302, 325, 51, "BevelButton5", [this] { BevelButton5_Action(); });
    BevelButton4 = pictureButton(g1, w, res::l4(), 228, 251, 136, 51, "BevelButton4", [this] { BevelButton4_Action(); });
    BevelButton3 = pictureButton(g1, w, res::l3(), 59, 251, 121, 51, "BevelButton3", [this] { BevelButton3_Action(); });
    BevelButton1 = pictureButton(g1, w, res::l1(), 59, 67, 121, 51, "BevelButton1", [this] { BevelButton1_Action(); });
    Label4 = label(g1, w, 62, 227, 322, 20, "All previous levels may be incuded from here onwards", formPixelFont("Arial", 13));
    RadioButton8 = makeRadio(g1, 35, 475, 21, 21, "", false, &optionwin::RadioButton8_Action, "RadioButton8");
    BevelButton8 = pictureButton(g1, w, res::l8(), 59, 448, 230, 59, "BevelButton8", [this] { BevelButton8_Action(); });
    // Covers rows 402 to 452, while BevelButton8 begins at 448. Made later, this button lies on
    // top in the five shared rows and takes the clicks there.
    BevelButton7 = pictureButton(g1, w, res::l7(), 59, 402, 230, 51, "BevelButton7", [this] { BevelButton7_Action(); });
    BevelButton2 = pictureButton(g1, w, res::l2(), 59, 143, 270, 46, "BevelButton2", [this] { BevelButton2_Action(); });
    RadioButton21 = makeRadio(g1, 203, 95, 21, 21, "", false, &optionwin::RadioButton21_Action, "RadioButton21");
    BevelButton9 = pictureButton(g1, w, res::l1t(), 227, 65, 167, 51, "BevelButton9", [this] { BevelButton9_Action(); });
    Label15 = label(g1, w, 192, 75, 31, 20, "OR:", formPixelFont("Arial", 14, true));

    GroupBox2 = groupBox(w, 433, 10, 375, 100, "BEATS IN BAR", false);
    QWidget* const g2 = GroupBox2;
    RadioButton10 = makeRadio(g2, 541, 53, 23, 20, "", false, &optionwin::RadioButton10_Action, "RadioButton10");
    RadioButton9 = makeRadio(g2, 458, 52, 23, 20, "", false, &optionwin::RadioButton9_Action, "RadioButton9");
    RadioButton11 = makeRadio(g2, 626, 54, 23, 20, "", true, &optionwin::RadioButton11_Action, "RadioButton11");
    RadioButton12 = makeRadio(g2, 702, 54, 23, 20, "", false, &optionwin::RadioButton12_Action, "RadioButton12");
    Canvas1 = timeSignature(g2, w, res::t24(), 486, "Canvas1");
}

void optionwin::_CreateControls1() {
    QWidget* const w = this;
    QWidget* const g2 = GroupBox2;
    Canvas2 = timeSignature(g2, w, res::t34(), 567, "Canvas2");
    Canvas3 = timeSignature(g2, w, res::t44(), 647, "Canvas3");
    Canvas4 = timeSignature(g2, w, res::t54(), 724, "Canvas4");

    GroupBox3 = groupBox(w, 434, 111, 375, 78, "NUMBER OF BARS IN TEST", false);
    QWidget* const g3 = GroupBox3;
    RadioButton13 = makeRadio(g3, 454, 148, 23, 20, "", true, &optionwin::RadioButton13_Action, "RadioButton13");
    RadioButton14 = makeRadio(g3, 539, 148, 28, 20, "", false, &optionwin::RadioButton14_Action, "RadioButton14");
    RadioButton15 = makeRadio(g3, 624, 148, 23, 20, "", false, &optionwin::RadioButton15_Action, "RadioButton15");
    RadioButton16 = makeRadio(g3, 703, 148, 23, 20, "", false, &optionwin::RadioButton16_Action, "RadioButton16");
    const QFont big = formPixelFont("Cooper Black", 30);
    Label5 = label(g3, w, 477, 135, 28, 39, "4", big);
    Label6 = label(g3, w, 566, 135, 28, 39, "8", big);
    Label7 = label(g3, w, 644, 135, 39, 39, "12", big);
    Label8 = label(g3, w, 724, 135, 39, 39, "16", big);

    GroupBox4 = groupBox(w, 433, 196, 376, 173, "MODE", false);
    QWidget* const g4 = GroupBox4;
    // Made before Slider1, which its handler dereferences. That works because makeRadio only hooks
    // the handler and does not run it.
    RadioButton18 = makeRadio(g4, 483, 240, 25, 25, "", false, &optionwin::RadioButton18_Action, "RadioButton18");
    Label9 = label(g4, w, 509, 214, 239, 26, "Listen then copy, a bar at a time", formPixelFont("System", 13));
    Label10 = label(g4, w, 509, 243, 213, 35, "Play right through to the end after a one bar count in",
                    formPixelFont("System", 13));
    Label10->setWordWrap(true);
    Label10->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label11 = label(g4, w, 483, 304, 210, 20, "Show next bar time:", formPixelFont("Arial", 14, true));
    Label12 = label(g4, w, 448, 331, 42, 20, "Earlier", formPixelFont("Arial", 13));
    Label13 = label(g4, w, 728, 332, 42, 20, "Later", formPixelFont("Arial", 13));
    Slider1 = new QSlider(Qt::Horizontal, g4);
    place(Slider1, w, 500, 334, 220, 24);
    // The range comes first because setValue clamps to it. Both come before the connect below, so
    // the starting value of 20 does not run Slider1_ValueChanged, which would write earlychange
    // and needs Label14, not yet made.
    Slider1->setRange(options::kSliderMinimum, options::kSliderMaximum);
    Slider1->setValue(20);
    Slider1->setSingleStep(options::kSliderStep);
    Slider1->setPageStep(options::kSliderStep);
    Slider1->setTickPosition(QSlider::NoTicks);
    Slider1->setTracking(false);  // the value changes when the player lets go
    connect(Slider1, &QSlider::valueChanged, this,
            [this] { platform::runHandler("Slider1", [this] { Slider1_ValueChanged(); }); });
    Label14 = label(g4, w, 676, 320, 33, 20, "", formPixelFont("System"));
    // Starts selected while Slider1 is still enabled; the slider is disabled once
    // RadioButton17_Action runs, which select() brings about even for a button already selected.
    RadioButton17 = makeRadio(g4, 483, 215, 25, 25, "", true, &optionwin::RadioButton17_Action, "RadioButton17");
    CheckBox2 = checkBox(g4, w, 483, 277, 301, 20, "  Repeat each test until happy");
    // toggled also fires when code changes the tick, so setChecked with a new state runs the
    // handler just as the player's click does.
    connect(CheckBox2, &QCheckBox::toggled, this,
            [this] { platform::runHandler("CheckBox2", [this] { CheckBox2_Action(); }); });

    GroupBox5 = groupBox(w, 433, 415, 375, 125, "INPUT METHOD", false);
    QWidget* const g5 = GroupBox5;
    RadioButton19 = makeRadio(g5, 482, 444, 143, 20, "Computer keyboard", true, &optionwin::RadioButton19_Action, "RadioButton19");
    Listbox1 = new ui::ListBox(2, g5);
    place(Listbox1, w, 470, 495, 300, 39);
    Listbox1->setFont(formPixelFont("System"));
    Listbox1->setFrameShape(QFrame::StyledPanel);
    Listbox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Listbox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Listbox1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The columns take 230 + 50 = 280 of the 300 pixels, which leaves 20 for the frame and the
    // vertical scroll bar.
    Listbox1->horizontalHeader()->resizeSection(0, 230);
    Listbox1->horizontalHeader()->resizeSection(1, 50);
    // Two rows fit without a scroll bar (the header's least size would
    // otherwise follow the font and make the rows taller).
    Listbox1->verticalHeader()->setMinimumSectionSize(17);
    // Two rows need 34 of the list's 39 pixels, leaving 5 for the frame.
    Listbox1->verticalHeader()->setDefaultSectionSize(17);
    Listbox1->setShowGrid(false);
    Listbox1->setDragEnabled(false);
    Listbox1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Listbox1->name = "Listbox1";
    // Returns the handler's own bool to the list. runHandler could not do that: it takes a
    // function without a result, and its true only says that the handler ran to its end.
    Listbox1->CellClick = [this](int row, int column, int x, int y) { return Listbox1_CellClick(row, column, x, y); };
    CheckBox1 = checkBox(g5, w, 544, 470, 178, 20, "Midi input plays a sound");
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this] { platform::runHandler("CheckBox1", [this] { CheckBox1_Action(); }); });
    RadioButton20 = makeRadio(g5, 482, 470, 57, 20, "Midi", false, &optionwin::RadioButton20_Action, "RadioButton20");

    PopupMenu1 = new QComboBox(w);
    place(PopupMenu1, w, 537, 383, 273, 20);
    PopupMenu1->setFont(formPixelFont("System"));
    // An index of -1 means there is no current row, as after clear(), and is ignored. Adding the
    // first item to an empty combo box moves the index from -1 to 0, so filling the list runs
    // PopupMenu1_Change as well.
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (row >= 0) platform::runHandler("PopupMenu1", [this] { PopupMenu1_Change(); });
    });
    Label16 = label(w, w, 433, 383, 100, 20, "Accuracy", formPixelFont("System", 14, true));
}
