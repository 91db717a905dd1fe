#pragma once
// A random generator of whole numbers in a closed range.
#include <cstdint>
#include <random>
#include <vector>

namespace platform {

class Random {
public:
    virtual ~Random() = default;
    // A whole number from low to high, both included.
    virtual std::int64_t InRange(std::int64_t low, std::int64_t high) = 0;
};

// Seeded once from the system's entropy source.
class SystemRandom final : public Random {
public:
    SystemRandom();
    explicit SystemRandom(std::uint64_t seed) : engine_(seed) {}
    std::int64_t InRange(std::int64_t low, std::int64_t high) override;

private:
    std::mt19937_64 engine_;
};

// Returns the given values in turn (for tests). Each value must lie in the
// range asked for; once the list is used up it starts again from the front.
class FixedSequence final : public Random {
public:
    explicit FixedSequence(std::vector<std::int64_t> values) : values_(std::move(values)) {}
    std::int64_t InRange(std::int64_t low, std::int64_t high) override;
    std::size_t draws() const { return draws_; }

private:
    std::vector<std::int64_t> values_;
    std::size_t next_ = 0;
    std::size_t draws_ = 0;
};

}  // namespace platform
