#include "export/NumberFormat.h"

#include <cstdarg>
#include <cstdio>

namespace lk {

QByteArray formatC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measureArgs;
    va_copy(measureArgs, args);
    const int length = std::vsnprintf(nullptr, 0, format, measureArgs);
    va_end(measureArgs);
    QByteArray text;
    if (length > 0) {
        text.resize(length);
        // resize() keeps room for the terminating zero that vsnprintf writes.
        std::vsnprintf(text.data(), static_cast<size_t>(length) + 1, format, args);
    }
    va_end(args);
    return text;
}

} // namespace lk
