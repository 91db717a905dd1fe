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

// Hands over the click of the beat that falls on `tick`, to be heard when
// the tick counter reaches that tick. A sound that could not be loaded
// plays nothing, so a missing sound file never stops a test.
void playClick(const Sound* sound, std::int64_t tick);

// The mode label's colour, then its text (the order the label was always set in).
void showModeLabel(ui::Label& label, QRgb color, const QString& text);

// The results and options buttons: usable with their normal icons between
// tests, disabled with their light icons during one.
void setResultsAndOptionsUsable(Window1& w, bool usable);

inline constexpr QRgb kRed = 0xFF0000;
inline constexpr QRgb kGreen = 0x00E000;

}  // namespace engine
