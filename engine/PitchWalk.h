#pragma once
// The pitch walk: each new pitch index (0..6) is drawn from a range near the
// previous one and is never the previous one again.
#include <cstdint>

#include "platform/Random.h"

namespace engine {

// The next pitch index after `previous`; 0 (and no draw) for an index
// outside 0..6.
std::int64_t pitchWalkNext(std::int64_t previous, platform::Random& random);

}  // namespace engine
