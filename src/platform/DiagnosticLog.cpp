/*
 * Prints a message as UTF-8, flushed at once.
 */
#include "platform/DiagnosticLog.h"

#include <cstdio>

namespace lk {

void logDiagnostic(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    // A % in the text stays literal.
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

} // namespace lk
