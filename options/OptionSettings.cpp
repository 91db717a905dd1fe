/*
 * Translates between stored settings and what the options controls show, without touching a
 * widget. listInputDevices() writes each device's number into column 1 and deviceOfRow() reads it
 * back, so the two must agree on that column. openChosenDevice() takes the number and makes a
 * second attempt when the first result is negative.
 */
#include "options/OptionSettings.h"

#include <algorithm>

#include "platform/TextNumbers.h"
#include "platform/TextTable.h"
#include "platform/midi/PortMidiKit.h"

namespace options {

int levelChoiceOf(Integer level) {
    for (std::size_t i = 0; i < kLevels.size(); ++i)
        if (kLevels[i].level == level) return int(i);
    return -1;
}

Integer earlyChangeForSlider(int value) { return 100 - Integer(value); }

int sliderForEarlyChange(Integer earlychange) {
    // Clamping first keeps the subtraction from overflowing on extreme values. An earlychange of
    // 30 gives 70; 250 gives -150, which the next line raises to 0.
    const Integer v = 100 - std::clamp<Integer>(earlychange, -1000, 1000);
    return int(std::clamp<Integer>(v, kSliderMinimum, kSliderMaximum));
}

const QStringList& accuracyRows() {
    static const QStringList rows = {QStringLiteral("Most accurate (60th of a second)"),
                                     QStringLiteral("Medium"), QStringLiteral("Relaxed")};
    return rows;
}

void listInputDevices(PortMidiMBS& midi, platform::TextTable& list) {
    const int n = midi.CountDevices();
    list.DeleteAllRows();
    for (int i = 0; i < n; ++i) {
        const auto info = midi.DeviceInfo(i);
        if (!info || !info->HasInput()) continue;
        list.AddRow(info->Name());
        list.SetCell(list.LastIndex(), 1, platform::Str(i));
    }
}

int deviceOfRow(const platform::TextTable& list, int row) {
    if (row < 0 || row >= list.RowCount()) return -1;
    const QString number = list.Cell(row, 1).trimmed();
    if (number.isEmpty()) return -1;
    const Integer device = platform::truncToInt(platform::Val(number));
    // The upper bound keeps the narrowing to int below within range.
    if (device < 0 || device > 1'000'000) return -1;
    return int(device);
}

int openChosenDevice(PortMidiStreamMBS& stream, int device) {
    const int r = stream.OpenInput(device, kMidiQueueSize);
    if (r >= 0) return r;
    return stream.OpenInput(kFallbackDevice, kMidiQueueSize);
}

}  // namespace options
