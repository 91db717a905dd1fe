#include "notation/RhythmGroups.h"

#include <array>

namespace notation {

namespace {
const std::array<RhythmGroup, kGroupCount>& catalogue() {
    static const std::array<RhythmGroup, kGroupCount> groups = {{
        {"crot", 201, {0}},                      // 0 crotchet
        {"CR", 266, {}},                         // 1 crotchet rest
        {"quav", 286, {0, 30}},                  // 2 two quavers
        {"sniff", 288, {30}},                    // 3 quaver rest, quaver
        {"semi", 430, {0, 15, 30, 45}},          // 4 four semiquavers
        {"saus", 356, {0, 15, 30}},              // 5 two semiquavers, quaver
        {"wood", 364, {0, 30, 45}},              // 6 quaver, two semiquavers
        {"dobe", 304, {0, 45}},                  // 7 dotted quaver, semiquaver
        {"CR", 266, {}},                         // 8 crotchet rest
        {"crot", 201, {0}},                      // 9 crotchet
        {"trip", 405, {0, 20, 40}},              // 10 quaver triplet
        {"cq", 353, {0, 40}},                    // 11 triplet crotchet, quaver
        {"dqsq", 350, {0, 30, 40}},              // 12 sextuplet 3, 1, 2
        {"rtrip", 413, {20, 40}},                // 13 triplet, first a rest
        {"ssssss", 638, {0, 10, 20, 30, 40, 50}},// 14 six sextuplet semiquavers
        {"ssqq", 420, {0, 10, 20, 40}},          // 15 sextuplet 1, 1, 2, 2
        {"ssssq", 516, {0, 10, 20, 30, 40}},     // 16 sextuplet 1, 1, 1, 1, 2
        {"qssss", 510, {0, 20, 30, 40, 50}},     // 17 sextuplet 2, 1, 1, 1, 1
        {"crot", 201, {0}},                      // 18 crotchet
        {"CR", 266, {}},                         // 19 crotchet rest
        {"quav", 286, {0, 30}},                  // 20 two quavers
        {"sniff", 288, {30}},                    // 21 quaver rest, quaver
        {"eef", 363, {0, 15, 45}},               // 22 semiquaver, quaver, semiquaver
        {"rttt", 414, {15, 30, 45}},             // 23 semiquaver rest, three semiquavers
        {"rqs", 353, {15, 45}},                  // 24 semiquaver rest, quaver, semiquaver
        {"sddss", 435, {0, 15, 22, 30, 45}},     // 25 semi, two demisemis, two semis
        {"ddddss", 495, {0, 7, 15, 22, 30, 45}}, // 26 four demisemis, two semis
        {"sdddds", 495, {0, 15, 22, 30, 37, 45}},// 27 semi, four demisemis, semi
        {"sssss", 457, {0, 12, 24, 36, 48}},     // 28 quintuplet
        {"ssrss", 457, {0, 12, 36, 48}},         // 29 quintuplet, third a rest
        {"sssrs", 463, {0, 12, 24, 48}},         // 30 quintuplet, fourth a rest
    }};
    return groups;
}
}  // namespace

const RhythmGroup& rhythmGroup(int number) { return catalogue().at(number); }
bool isRhythmGroup(long long number) { return number >= 0 && number < kGroupCount; }

}  // namespace notation
