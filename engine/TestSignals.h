#pragma once
// What a test shows and sounds besides the notation: the metronome clicks and
// the mode label.
#include <QString>
#include <cstdint>
#include <QtGui/qrgb.h>

class Sound;
class Window1;
namespace ui { class Label; }

namespace engine {

// Plays a click for the beat that falls on `tick`: it sounds a fixed delay
// after the moment the tick counter reached that tick, wherever in the
// tick the run that counted the beat came. A sound that could not be
// loaded plays nothing, so a missing sound file never stops a test.
void playClick(const Sound* sound, std::int64_t tick);

// The moment a note that fell due at `tick` (in a listening bar or a replay)
// sounds from: the moment the tick counter reached that tick. A tick run
// sounds at most one note, so a note that waited for the run after another
// one sounds one run (10 ms) after it.
std::int64_t noteDue(Window1& w, std::int64_t tick);

// The mode label's colour, then its text (the order the label was always set in).
void showModeLabel(ui::Label& label, QRgb color, const QString& text);

// The results and options buttons: usable with their normal icons between
// tests, disabled with their light icons during one.
void setResultsAndOptionsUsable(Window1& w, bool usable);

inline constexpr QRgb kRed = 0xFF0000;
inline constexpr QRgb kGreen = 0x00E000;

}  // namespace engine
