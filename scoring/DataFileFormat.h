#pragma once
// The data file's 13 lines as plain texts (before scrambling): what a save
// writes, and what a load makes of them.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "scoring/Totals.h"

namespace scoring {

inline constexpr int kDataFileLines = 13;

// Ranges a value read from the file must lie in; anything else can only come
// from a damaged or edited file, and the value already held is kept.
inline constexpr std::int64_t kMinTickspeed = 20, kMaxTickspeed = 80;      // the tempo slider's range
inline constexpr std::int64_t kMinEarlychange = 10, kMaxEarlychange = 100; // the options slider's range
inline constexpr double kMaxCount = 9007199254740992.0;  // 2^53: counts a Double still holds exactly
inline constexpr std::int64_t kMaxDevice = 2147483647;  // device numbers are ints

// Everything the file carries.
struct SavedState {
    Totals totals;
    bool midiinput = false;
    std::int64_t earlychange = 80;
    bool listenplay = true;
    std::int64_t tickspeed = 60;
    bool playmidinotes = false;
    bool reptest = false;
};

// The 13 plain lines of a save. `device` is the open MIDI input's number, or
// nullopt when there is none (written "nf").
QStringList plainLines(const SavedState& state, std::optional<std::int64_t> device);

struct LoadResult {
    SavedState state;
    // The device the MIDI input stream is to be reopened on, when MIDI input
    // is restored.
    std::optional<int> reopenDevice;
};

// Applies the plain lines to `current`, line by line; lines past the end of
// `lines` read as empty. MIDI input is restored only when `midiAvailable`.
LoadResult applyPlainLines(const QStringList& lines, SavedState current, bool midiAvailable);

// Reads the data file at `path`, unscrambles its lines and applies them.
// nullopt when the file does not exist; throws IOException when it cannot be
// read.
std::optional<LoadResult> loadDataFile(const QString& path, const SavedState& current, bool midiAvailable);

// Scrambles the plain lines and replaces the file at `path` only once all of
// it is written. Throws IOException on failure; the old file is then kept.
void saveDataFile(const QString& path, const SavedState& state, std::optional<std::int64_t> device);

}  // namespace scoring
