#pragma once
// Internal conditions worth a developer's attention: one line on standard error.

#include <QString>

namespace lk {

void logDiagnostic(const QString& line);

} // namespace lk
