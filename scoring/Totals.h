#pragma once
// The running statistics over all completed tests, and the texts of the six
// totals labels that show them.
#include <QString>
#include <array>
#include <cstdint>

namespace scoring {

struct Totals {
    std::int64_t totaltests = 0;
    std::int64_t totalnotes = 0;
    double totalaccuracy = 0;
    double correct = 0;
    double almost = 0;
    double miss = 0;
};

// Texts for tests, notes, accuracy, perfect, pretty close and way off, in
// that order.
std::array<QString, 6> totalsTexts(const Totals& t);

}  // namespace scoring
