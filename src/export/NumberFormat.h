#pragma once
// Control-file numbers are printed by the C library's own printf conversions, so "%1.0f"
// rounds an exact half to the even neighbour and a small negative value prints as "-0",
// exactly as the tools that read these files expect.

#include <QByteArray>

namespace lk {

// std::snprintf into a byte array of whatever length the conversion needs.
QByteArray formatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writers read record numbers as single-precision floats before printing or storing them.
inline double asSinglePrecision(double value) { return static_cast<float>(value); }

} // namespace lk
