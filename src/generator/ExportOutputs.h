#pragma once
// The names of the files one export writes from its base path: the control file of the type
// (the retina types carry their resolution suffix), the atlas picture or, for the
// SpriteKit-style types, the folder of glyph pictures, and the outline picture when asked.

#include <QString>
#include <QStringList>
#include <optional>

namespace lk {

bool isSpriteKitExportType(int type);
// "@2x", "@2x~iphone" or "@2x~ipad" for the retina types, empty otherwise.
QString resolutionSuffix(int type);
// Nothing for a type outside the table.
std::optional<QString> controlFilePath(const QString& basePath, int type);
QString atlasPicturePath(const QString& basePath);
QString glyphPictureFolderPath(const QString& basePath);
QString outlinePicturePath(const QString& basePath);

// Every file and folder the export of this type writes, in the order it writes them.
QStringList exportOutputPaths(const QString& basePath, int type, bool outline);

} // namespace lk
