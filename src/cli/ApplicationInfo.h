#pragma once
// The version texts and the notice line the application shows about itself.

#include <QString>

namespace lk {

// "<short version> (<build number>)", e.g. "1.0.0 (1)".
QString longVersion();
// "Copyright © <current year> Letterkiln. All rights reserved."
QString noticeLine();

} // namespace lk
