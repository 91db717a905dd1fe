#pragma once
// The rhythm-group catalogue: for each group number 0..30 the picture that
// shows it, the horizontal space it takes at full size, and the onsets of
// its notes inside the beat in beat units (1/60 of a beat).
#include <QString>
#include <vector>

namespace notation {

struct RhythmGroup {
    const char* picture;
    int notespace;
    std::vector<int> onsets;  // increasing; empty for a rest
};

constexpr int kGroupCount = 31;
// The group of a number; numbers outside 0..30 are not groups (check first).
const RhythmGroup& rhythmGroup(int number);
bool isRhythmGroup(long long number);

}  // namespace notation
