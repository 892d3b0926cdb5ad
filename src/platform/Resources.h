#pragma once
// Where the application's resources (the default project, the stand-in fonts) are: beside an
// installed program in <prefix>/share/letterkiln, else in the build and source trees the
// program was built from.

#include <QString>

namespace lk {

// The path of a resource given relative to the resource folder, e.g. "fonts/Arial.ttf".
QString resourcePath(const QString& relativePath);

} // namespace lk
