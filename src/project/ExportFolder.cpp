/*
 * Resolves the stored export path against the project file's folder when it is relative.
 */
#include "project/ExportFolder.h"

#include "platform/Files.h"
#include "project/SettingCatalogue.h"

#include <QDir>
#include <QFileInfo>

namespace lk {

QString exportFolder(const SettingsDictionary& settings, const QString& projectFilePath)
{
    const QString stored = standardizePath(settings.stringForKey(settingKey::exportPath));
    if (stored.isEmpty() || QDir::isAbsolutePath(stored))
        return stored;
    if (projectFilePath.isEmpty())
        return QString();
    // cleanPath folds the joined path: "../out" for a project in "/work/game" becomes "/work/out".
    return QDir::cleanPath(QFileInfo(projectFilePath).absolutePath() + QLatin1Char('/') + stored);
}

} // namespace lk
