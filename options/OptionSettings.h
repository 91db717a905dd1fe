#pragma once
// What the options window's controls stand for, apart from the widgets: the
// level choices, the beats and bars offered, the next-bar slider's scale, the
// accuracy rows and the MIDI input device list.
#include <QStringList>
#include <array>
#include <cstdint>

class PortMidiMBS;
class PortMidiStreamMBS;
namespace platform {
class TextTable;
}

namespace options {

using Integer = std::int64_t;

// A level choice: the lowest and the highest rhythm-group number drawn.
struct LevelRange {
    Integer level;
    Integer stlevel;
};

// The nine choices from top to bottom of the box: l1, l1t, l2, l3 ... l8.
inline constexpr std::array<LevelRange, 9> kLevels = {{
    {2, 0}, {11, 9}, {5, 0}, {7, 0}, {13, 0}, {17, 0}, {24, 0}, {27, 0}, {30, 0},
}};
inline constexpr std::array<Integer, 4> kBeatsInBar = {2, 3, 4, 5};
inline constexpr std::array<Integer, 4> kBarsInTest = {4, 8, 12, 16};

// Index of the choice whose level is `level`, -1 when none is (the level is
// the key: every stored lowest number belongs with its level).
int levelChoiceOf(Integer level);
// Index of `value` in one of the tables above, -1 when it is not there.
template <std::size_t N>
int indexIn(const std::array<Integer, N>& table, Integer value) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i] == value) return int(i);
    return -1;
}

// The next-bar slider runs from 0 (earlier) to 90 (later); it stands for
// earlychange = 100 - value, that is 100 down to 10 beat units.
inline constexpr int kSliderMinimum = 0;
inline constexpr int kSliderMaximum = 90;
inline constexpr int kSliderStep = 10;
Integer earlyChangeForSlider(int value);
// The slider value for an earlychange; a value the slider cannot show (only
// a damaged data file gives one) comes back clamped to the slider's ends.
int sliderForEarlyChange(Integer earlychange);

// The accuracy menu's rows; the row index is skillcorrect.
const QStringList& accuracyRows();

// Fills `list` with one row per MIDI input device in the order of the device
// numbers: the name in column 0, the device number in column 1. Output
// devices and numbers without a description get no row. The list is emptied
// first, so filling it again lists every input once.
void listInputDevices(PortMidiMBS& midi, platform::TextTable& list);

// The device number that a row of that list stands for (its column 1), or
// -1 when the row does not exist or holds no device number.
int deviceOfRow(const platform::TextTable& list, int row);

// Reopens `stream` on `device` with a queue of 100 events; when that fails,
// on device 1. Returns the result of the last OpenInput.
int openChosenDevice(PortMidiStreamMBS& stream, int device);

inline constexpr int kMidiQueueSize = 100;
inline constexpr int kFallbackDevice = 1;

}  // namespace options
