#include <QGroupBox>

#include "engine/Window1.h"
#include "engine/WindowFrame.h"
#include "platform/Failure.h"
#include "resources/Resources.h"

// The form: the window's frame, then the 34 controls in creation order, each
// at its place with its font, colour and state, and every event wired to the
// handler of its name. Later controls lie above earlier ones.

namespace {

using res::formPixelFont;

QFont systemFont() { return formPixelFont("System"); }

template <class W>
W* placed(W* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

struct LabelForm {
    const char* name;
    int left, top, width, height;
    const char* text;
    Qt::Alignment align;
    QFont font;
    QRgb colour;
};

ui::Label* makeLabel(QWidget* parent, const LabelForm& f, QPoint origin = {}) {
    auto* label = placed(new ui::Label(parent), f.name, f.left - origin.x(), f.top - origin.y(), f.width,
                         f.height);
    label->setText(QString::fromLatin1(f.text));
    label->setAlignment(f.align | Qt::AlignVCenter);
    label->setFont(f.font);
    label->setTextColor(f.colour);
    label->setWordWrap(false);
    // Opaque on the window's white.
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::white);
    label->setPalette(p);
    label->setAutoFillBackground(true);
    return label;
}

ui::PictureButton* makeButton(QWidget* parent, const char* name, int left, int top, int width,
                              int height, Picture* icon, bool takesFocus) {
    auto* button = placed(new ui::PictureButton(parent), name, left, top, width, height);
    button->name = name;
    button->setIcon(icon);
    button->setFocusPolicy(takesFocus ? Qt::StrongFocus : Qt::NoFocus);
    return button;
}

ui::ListBox* makeList(QWidget* parent, const char* name, int columns, int left, int top, int width,
                      int height) {
    auto* list = placed(new ui::ListBox(columns, parent), name, left, top, width, height);
    list->name = name;
    list->setFont(systemFont());
    list->setFrameShape(QFrame::StyledPanel);
    return list;
}

}  // namespace

void Window1::Layout() {
    res::installFonts();
    mainwindow::buildFrame(*this);
    AddMenuHandlers();
}

void Window1::CreateControls() {
    QWidget* form = &platform::deref(mainwindow::formArea(*this), "main window form");
    constexpr Qt::Alignment left = Qt::AlignLeft;
    constexpr Qt::Alignment centre = Qt::AlignHCenter;
    const QFont cooper15 = formPixelFont("Cooper Black", 15);
    const QFont cooper25 = formPixelFont("Cooper Black", 25);
    const QFont cooper25bold = formPixelFont("Cooper Black", 25, true);
    const QFont cooper20bold = formPixelFont("Cooper Black", 20, true);

    // 1
    Timer1.name = "Timer1";
    Timer1.Action = [this] { Timer1_Action(); };

    // 2: the notation canvas.
    Canvas1 = placed(new ui::Canvas(form), "Canvas1", 0, 2, 725, 231);
    Canvas1->name = "Canvas1";
    Canvas1->Backdrop = res::canvasback();
    Canvas1->setFocusPolicy(Qt::NoFocus);
    Canvas1->Paint = [this](ui::Graphics& g) { Canvas1_Paint(g); };

    // 3: takes the keyboard taps, out of sight left of the window.
    TextField1 = placed(new ui::TextField(form), "TextField1", -118, 371, 84, 22);
    TextField1->setMaxLength(1);
    TextField1->setFont(systemFont());
    TextField1->setFrame(true);
    {
        QPalette p = TextField1->palette();
        p.setColor(QPalette::Base, Qt::white);
        TextField1->setPalette(p);
    }
    TextField1->KeyDown = [this](const QString& key, std::int64_t moment) { return TextField1_KeyDown(key, moment); };
    // During a test every key is a possible tap: neither Tab nor a click on
    // another control takes the keys away from the field.
    TextField1->takeAllKeysWhile([this] { return Timer1.Enabled(); });

    // 4: the tap strip.
    Canvas2 = placed(new ui::Canvas(form), "Canvas2", 0, 269, 712, 47);
    Canvas2->name = "Canvas2";
    Canvas2->setFocusPolicy(Qt::NoFocus);
    Canvas2->Paint = [this](ui::Graphics& g) { Canvas2_Paint(g); };

    // 5: the answer key, right of the normal view; the wide view shows it.
    notelist = makeList(form, "notelist", 5, 967, 0, 196, 626);
    notelist->CellClick = [this](int row, int column, int x, int y) {
        return notelist_CellClick(row, column, x, y);
    };

    // 6
    prestarttimer.name = "prestarttimer";
    prestarttimer.Action = [this] { prestarttimer_Action(); };

    // 7: the mode label of a running test; transparent.
    lisplaylabel = makeLabel(form, {"lisplaylabel", 252, 233, 236, 37, "", centre,
                                    formPixelFont("Arial Bold Italic", 30), 0xFF0000});
    lisplaylabel->setAutoFillBackground(false);

    // 8 to 10
    BevelButton1 = makeButton(form, "BevelButton1", 277, 308, 173, 76, res::go(), true);
    BevelButton1->Action = [this] { BevelButton1_Action(); };
    BevelButton2 = makeButton(form, "BevelButton2", 68, 312, 141, 65, res::options(), true);
    BevelButton2->Action = [this] { BevelButton2_Action(); };
    BevelButton3 = makeButton(form, "BevelButton3", 523, 312, 141, 65, res::results(), false);
    BevelButton3->Action = [this] { BevelButton3_Action(); };

    // 11 to 16: the result box, hidden until a test is scored. Its labels'
    // places are given in window coordinates.
    resultbox = placed(new QGroupBox(form), "resultbox", 45, 416, 667, 189);
    resultbox->setFont(systemFont());
    // A plain frame on the window's white, so the labels' white backgrounds
    // do not stand out as patches.
    resultbox->setStyleSheet(QStringLiteral("QGroupBox { background: #FFFFFF; border: 1px solid #B0B0B0; border-radius: 4px; }"));
    resultbox->hide();
    const QPoint box = resultbox->pos();
    perfect = makeLabel(resultbox, {"perfect", 85, 426, 607, 46, "Perfect Hits = ", centre, cooper25bold, 0x008040}, box);
    close = makeLabel(resultbox, {"close", 85, 471, 286, 46, "Pretty Close Hits = ", left, cooper25bold, 0x0080C0}, box);
    whoops = makeLabel(resultbox, {"whoops", 383, 471, 263, 46, "Whoops a daisy = ", left, cooper25bold, 0xFF0000}, box);
    summary = makeLabel(resultbox, {"summary", 53, 521, 646, 27, "You played 0 notes but missed 0", centre, cooper20bold, 0x000000}, box);
    summary2 = makeLabel(resultbox, {"summary2", 53, 554, 646, 32, "You played 0 notes but missed 0", centre, cooper20bold, 0x000000}, box);
    // The longest sentences ("... but missed out 12 and were 66.67% accurate")
    // are wider than the form's labels in the fonts available here.
    summary->setShrinkToFit(true);
    summary2->setShrinkToFit(true);

    // 17 to 23: the totals.
    Label2 = makeLabel(form, {"Label2", 737, 47, 193, 27, "TOTALS TO DATE", left, formPixelFont("Cooper Black", 18), 0x8000FF});
    tacclabel = makeLabel(form, {"tacclabel", 737, 165, 211, 27, "Accuracy", left, cooper15, 0x000000});
    ttestslabel = makeLabel(form, {"ttestslabel", 737, 105, 211, 27, "Number of tests", left, cooper15, 0x000000});
    thitslabel = makeLabel(form, {"thitslabel", 737, 193, 211, 27, "Perfect hits", left, cooper15, 0x000000});
    tnearlabel = makeLabel(form, {"tnearlabel", 737, 222, 211, 27, "Pretty close hits", left, cooper15, 0x000000});
    tmisslabel = makeLabel(form, {"tmisslabel", 737, 250, 211, 27, "Way off hits", left, cooper15, 0x000000});
    tnoteslabel = makeLabel(form, {"tnoteslabel", 737, 135, 211, 27, "Notes played", left, cooper15, 0x000000});

    // 24: help, and the wide view.
    BevelButton4 = makeButton(form, "BevelButton4", 756, 326, 117, 46, res::help(), true);
    BevelButton4->Action = [this] { BevelButton4_Action(); };

    // 25: NotePlayer1 starts on instrument 1.

    // 26 to 28: the tempo. Changes are reported when the thumb is released.
    Slider1 = placed(new QSlider(Qt::Horizontal, form), "Slider1", 748, 441, 156, 24);
    Slider1->setRange(0, 100);
    Slider1->setValue(60);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(20);
    Slider1->setTickPosition(QSlider::NoTicks);
    Slider1->setTracking(false);
    connect(Slider1, &QSlider::valueChanged, this,
            [this] { platform::runHandler("Slider1", [this] { Slider1_ValueChanged(); }); });
    tmisslabel1 = makeLabel(form, {"tmisslabel1", 748, 386, 156, 49, "SET TEMPO", centre, cooper25, 0x8000FF});
    tempolabel = makeLabel(form, {"tempolabel", 748, 468, 156, 36, "60 bpm", centre, cooper25, 0x400080});

    // 29: the repeat list, never in view.
    retestlist = makeList(form, "retestlist", 1, -70, 441, 36, 128);

    // 30: leaves repeat mode; hidden until a repeat is pending.
    BevelButton5 = makeButton(form, "BevelButton5", 277, 382, 173, 38, res::newtest(), false);
    BevelButton5->Action = [this] { BevelButton5_Action(); };
    BevelButton5->hide();

    // 31
    replaytimer.name = "replaytimer";
    replaytimer.Action = [this] { replaytimer_Action(); };

    // 32 and 33: the instrument.
    PopupMenu1 = placed(new QComboBox(form), "PopupMenu1", 748, 550, 156, 20);
    PopupMenu1->setFont(systemFont());
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this,
            [this] { platform::runHandler("PopupMenu1", [this] { PopupMenu1_Change(); }); });
    inslabel = makeLabel(form, {"inslabel", 748, 518, 156, 27, "Instrument sound", centre, cooper15, 0x000000});

    // 34
    endtimer.name = "endtimer";
    endtimer.Action = [this] { endtimer_Action(); };

    // The controls' own open events, before the window's.
    platform::runHandler("Slider1 open", [this] { Slider1_Open(); });
    platform::runHandler("PopupMenu1 open", [this] { PopupMenu1_Open(); });
}
