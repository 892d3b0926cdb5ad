/*
 * Derives each output name by appending an ending to the base path as given; nothing here touches
 * the disk or strips an extension.
 */
#include "generator/ExportOutputs.h"

#include "project/ExportTypes.h"

namespace lk {

bool isSpriteKitExportType(int type)
{
    return type >= 6 && type <= 9;
}

QString resolutionSuffix(int type)
{
    switch (type) {
    case 7:
        return QStringLiteral("@2x");
    case 8:
        return QStringLiteral("@2x~iphone");
    case 9:
        return QStringLiteral("@2x~ipad");
    // Type 6 lands here too: SpriteKit-style, but without a suffix.
    default:
        return QString();
    }
}

std::optional<QString> controlFilePath(const QString& basePath, int type)
{
    const ExportTypeInfo* info = exportTypeInfo(type);
    if (!info)
        return std::nullopt;
    // Type 8 with base "out/font" gives "out/font@2x~iphone", then the dot and the table's
    // extension.
    return basePath + resolutionSuffix(type) + QLatin1Char('.') + QLatin1String(info->extension);
}

QString atlasPicturePath(const QString& basePath)
{
    return basePath + QStringLiteral(".png");
}

QString glyphPictureFolderPath(const QString& basePath)
{
    return basePath + QStringLiteral(".atlas");
}

QString outlinePicturePath(const QString& basePath)
{
    return basePath + QStringLiteral("-outline.png");
}

QStringList exportOutputPaths(const QString& basePath, int type, bool outline)
{
    QStringList paths;
    // An unknown type adds no control file, yet still lists the atlas picture.
    if (const std::optional<QString> control = controlFilePath(basePath, type))
        paths.append(*control);
    // The folder takes no resolution suffix, so types 6 to 9 share one for the same base path.
    paths.append(isSpriteKitExportType(type) ? glyphPictureFolderPath(basePath) : atlasPicturePath(basePath));
    if (outline)
        paths.append(outlinePicturePath(basePath));
    return paths;
}

} // namespace lk
