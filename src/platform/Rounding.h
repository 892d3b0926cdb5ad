#pragma once
// The number conversions the generator's rules are written in. Halves go away
// from zero; the single-precision variants convert to a 32-bit float first.

#include <cmath>
#include <cstdint>
#include <limits>

namespace lk {

inline double roundHalfAwayFromZero(double v) { return std::round(v); }

// "Rounded in single precision": the value becomes a float, then rounds.
inline float roundHalfAwayFromZeroF(double v) { return std::round(static_cast<float>(v)); }

// Truncation toward zero to an integer, saturating instead of overflowing.
inline int64_t truncateToInt64(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

inline int32_t truncateToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

} // namespace lk
