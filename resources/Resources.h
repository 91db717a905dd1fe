#pragma once
// The program's named pictures and sounds, loaded on first use and kept for
// the whole run, and the fonts that stand in for the ones the forms name.
//
// Pictures come from the Qt resource system (":/pictures/<name>.png").
// Once a picture has loaded, every call returns the same object, so a
// button's state can be read by comparing its icon with an accessor. A
// picture that could not be opened gives nullptr and is tried again next call.
//
// Sounds come from the resources folder on disk ("<folder>/<name>.wav").
// Each is tried once per run: a sound that failed stays nullptr.
//
// Sizes: the 25 rhythm-group pictures are made at four times the size they
// are drawn at (the notation canvas draws them at a quarter). Every other
// picture's width() and height() are the size it is drawn at; the backdrops
// `canvasback` and t24..t54 and the button icons carry more pixels than that
// and say so in devicePixelRatio(), so deviceIndependentSize() is their
// drawn size (backdrops and icons are drawn that way by Qt).
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

class Sound;
using Picture = QImage;

namespace res {

// Lookup by name (as listed below); nullptr for a name that is not one of
// the program's pictures or sounds. The same kept objects as the accessors.
Picture* picture(const QString& name);
Sound* sound(const QString& name);

// The names, in the order of their lists.
const QStringList& pictureNames();  // 56
const QStringList& soundNames();    // 9

// The 25 rhythm groups.
Picture* crot();
Picture* CR();
Picture* quav();
Picture* sniff();
Picture* semi();
Picture* saus();
Picture* wood();
Picture* dobe();
Picture* trip();
Picture* cq();
Picture* dqsq();
Picture* rtrip();
Picture* ssssss();
Picture* ssqq();
Picture* ssssq();
Picture* qssss();
Picture* eef();
Picture* rttt();
Picture* rqs();
Picture* sddss();
Picture* ddddss();
Picture* sdddds();
Picture* sssss();
Picture* ssrss();
Picture* sssrs();
// Notation canvas.
Picture* canvasback();
Picture* cover();
// Button icons.
Picture* go();
Picture* stop();
Picture* repeat();
Picture* options();
Picture* optionslight();
Picture* results();
Picture* resultslight();
Picture* help();
Picture* newtest();
Picture* play();
Picture* smallstop();
// Tap strip and results graph marks.
Picture* bdot();
Picture* bbdot();
Picture* gdot();
Picture* bldot();
Picture* rdot();
// Options window: level pictures and time signatures.
Picture* l1();
Picture* l2();
Picture* l3();
Picture* l4();
Picture* l5();
Picture* l6();
Picture* l7();
Picture* l8();
Picture* l1t();
Picture* t24();
Picture* t34();
Picture* t44();
Picture* t54();

// Metronome clicks and note sounds.
Sound* hi();
Sound* low();
Sound* c();
Sound* d();
Sound* e();
Sound* f();
Sound* g();
Sound* a();
Sound* ch();

// A folder of the program's data ("sounds", "fonts"): the installed
// program's beside the executable (<bin>/../share/beatlark), else the source
// tree's, else the configured install prefix's. Empty when none exists.
QString dataFolder(const QString& subfolder);
// The folder the sounds are read from: dataFolder("sounds") unless a test
// gave another.
QString soundFolder();

// Registers the bundled fonts and maps the font names the forms use onto
// them: "Arial", "Arial Bold", "Arial Bold Italic", "Helvetica" and "System"
// onto Liberation Sans, "Cooper Black" (any case) onto Beatlark Display, our
// renamed copy of TeX Gyre Bonum Bold.
// Call once after the QGuiApplication exists; later calls do nothing.
void installFonts();
// A font for a form's font name and size: the family mapped as above, and
// the weight and slant the name implies ("Arial Bold Italic" is bold and
// italic, "Cooper Black" is always bold) on top of `bold`.
QFont formFont(const QString& name, double pointSize = 0, bool bold = false);
// The same font with its size in pixels, as the windows' forms give their
// sizes (the forms were laid out at one point per pixel); 0 keeps the default.
QFont formPixelFont(const char* name, int pixelSize = 0, bool bold = false);

// Test hooks. A folder given here replaces the resource system (pictures
// as "<folder>/<name>.png") or the sound folder; an empty string restores
// the normal place. resetForTesting forgets every kept picture and sound
// (objects handed out before stay valid) so a test starts as a fresh run.
void setPictureFolderForTesting(const QString& folder);
void setSoundFolderForTesting(const QString& folder);
void resetForTesting();

}  // namespace res
