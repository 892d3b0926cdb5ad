#pragma once
// Fixed texts of the command-line mode.

#include <array>

namespace lk {

// Printed exactly, with nothing after it.
extern const char* const kUsageText;

struct FormatToken {
    const char* token; // the "-fo" value, matched case-sensitively
    int exportType;
};
extern const std::array<FormatToken, 12> kFormatTokens;

} // namespace lk
