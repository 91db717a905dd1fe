/*
 * Answers InRange from a seeded engine or from a fixed list that repeats.
 */
#include "platform/Random.h"

#include <stdexcept>
#include <string>

namespace platform {

SystemRandom::SystemRandom() : engine_(std::random_device{}()) {}

std::int64_t SystemRandom::InRange(std::int64_t low, std::int64_t high) {
    // The distribution requires low <= high, so reversed bounds are swapped.
    if (high < low) std::swap(low, high);
    return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
}

std::int64_t FixedSequence::InRange(std::int64_t low, std::int64_t high) {
    if (values_.empty()) throw std::logic_error("FixedSequence has no values");
    const std::int64_t v = values_[next_];
    next_ = (next_ + 1) % values_.size();
    ++draws_;
    // The position has already moved on, so a value that throws here is still used up and counted.
    if (v < low || v > high)
        throw std::logic_error("FixedSequence value " + std::to_string(v) + " outside " +
                               std::to_string(low) + ".." + std::to_string(high));
    return v;
}

}  // namespace platform
