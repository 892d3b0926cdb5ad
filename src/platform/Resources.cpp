#include "platform/Resources.h"

#include <QFileInfo>

namespace lk {

namespace {

// The folder of the running program, known without a QCoreApplication (the command line has none).
QString programFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

QString resourcePath(const QString& relativePath)
{
    const QString installed = programFolder() + QStringLiteral("/../share/letterkiln/") + relativePath;
    const QString candidates[] = {
        installed,
        QStringLiteral(LETTERKILN_BUILD_RESOURCE_DIR "/") + relativePath,
        QStringLiteral(LETTERKILN_RESOURCE_DIR "/") + relativePath,
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).absoluteFilePath();
    }
    return candidates[2];
}

} // namespace lk
