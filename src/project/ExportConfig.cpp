#include "project/ExportConfig.h"

#include "platform/Files.h"
#include "project/ExportTypes.h"

#include <QCoreApplication>

namespace lk {

QString ExportConfig::controlFilePath(const QString& exportFolder) const
{
    const QString extension = fileExtensionForExportType(exportType);
    const QString base = exportFolder + QLatin1Char('/') + filename;
    return extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
}

void ExportConfig::checkFileExists(const QString& exportFolder)
{
    // An empty folder would make the path absolute from the root of the file system.
    fileAlreadyExists = !overwrite && !exportFolder.isEmpty() && fileExists(controlFilePath(exportFolder));
}

QList<ExportConfig> exportConfigsInSettings(const SettingsDictionary& settings)
{
    QList<ExportConfig> configs;
    for (const QVariant& element : settings.value(QStringLiteral("exportConfigArray")).toList()) {
        if (element.metaType() == QMetaType::fromType<ExportConfig>())
            configs.append(element.value<ExportConfig>());
    }
    return configs;
}

QVariantList exportConfigArray(const QList<ExportConfig>& configs)
{
    QVariantList list;
    for (const ExportConfig& config : configs)
        list.append(QVariant::fromValue(config));
    return list;
}

std::optional<ExportConfigProblem> validateExportConfigs(const QList<ExportConfig>& configs)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("ExportConfig", text); };
    if (configs.isEmpty())
        return ExportConfigProblem{-1, tr("No Export Configurations"),
                                   tr("You must have at least one export configuration defined.")};
    for (qsizetype i = 0; i < configs.size(); ++i) {
        const ExportConfig& config = configs.at(i);
        if (config.filename.isEmpty())
            return ExportConfigProblem{int(i), tr("Blank Filename"), tr("Filesnames must not be left blank.")};
        // Compared in single precision, so that a size entered as 0.01 is inside the range.
        if (config.relativeSize < 0.01f || config.relativeSize > 1.0f)
            return ExportConfigProblem{int(i), tr("Incorrect Relative Size"),
                                       tr("The relative size must be between 0.01 and 1.")};
    }
    return std::nullopt;
}

void duplicateExportConfig(QList<ExportConfig>& configs, int selectedIndex)
{
    if (selectedIndex < 0 || selectedIndex >= configs.size())
        return;
    const ExportConfig& selected = configs.at(selectedIndex);
    ExportConfig copy;
    copy.overwrite = selected.overwrite;
    copy.kerningInfo = selected.kerningInfo;
    copy.outlineFlag = selected.outlineFlag;
    copy.exportType = selected.exportType;
    copy.relativeSize = selected.relativeSize;
    copy.filename = selected.filename;
    configs.append(copy);
}

} // namespace lk
