#pragma once
// The command-line mode talks to its user on standard output, in UTF-8, in the order things happen.

#include <QString>
#include <cstdio>

namespace lk {

inline void printToStandardOutput(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

} // namespace lk
