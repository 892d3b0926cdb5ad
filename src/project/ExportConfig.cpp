/*
 * Works out where an export configuration writes, moves the list of configurations in and out of
 * the settings, and decides whether the list can be exported. Reading and writing go through a
 * QVariantList, so callers change a copy and must store it back for the change to count.
 * Validation stops at the first problem and hands file names to exportFilenameProblem, which
 * judges the text alone and never looks at the disk.
 */
#include "project/ExportConfig.h"

#include "platform/Files.h"
#include "project/ExportTypes.h"
#include "project/SettingCatalogue.h"

#include <QCoreApplication>

namespace lk {

// With the folder "/out" and the name "font", type 5 gives "/out/font.xml" and type 12 gives
// "/out/font". The extension is appended, not swapped, so "a.b" with type 0 ends in "a.b.fnt".
QString ExportConfig::controlFilePath(const QString& exportFolder) const
{
    const QString extension = fileExtensionForExportType(exportType);
    const QString base = exportFolder + QLatin1Char('/') + filename;
    return extension.isEmpty() ? base : base + QLatin1Char('.') + extension;
}

// With overwrite on, the condition stops at its first term: the disk is not asked and the flag
// becomes false.
void ExportConfig::checkFileExists(const QString& exportFolder)
{
    // An empty folder would make the path absolute from the root of the file system.
    fileAlreadyExists = !overwrite && !exportFolder.isEmpty() && fileExists(controlFilePath(exportFolder));
}

QList<ExportConfig> exportConfigsInSettings(const SettingsDictionary& settings)
{
    QList<ExportConfig> configs;
    // Indexes into the result count configurations only: when a list holds a configuration, a
    // string and a configuration, the last one has index 1.
    for (const QVariant& element : settings.value(settingKey::exportConfigArray).toList()) {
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

namespace {

// The longest ending an export adds to the last part of its base name ("@2x~iphone.skf").
constexpr qsizetype kLongestExportEnding = 14;
// Most file systems take names of at most 255 bytes.
constexpr qsizetype kLongestNameBytes = 255;

} // namespace

// Checks run from single characters to the whole name to its parts, and the first failure is
// returned. An empty name splits into one empty part and so is refused too.
std::optional<QString> exportFilenameProblem(const QString& filename)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("ExportConfig", text); };
    for (const QChar c : filename) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return tr("The file name must not contain control characters.");
        if (c == QLatin1Char('"'))
            return tr("The file name must not contain double quotes.");
    }
    // A leading separator or a drive letter would leave the export folder.
    if (filename.startsWith(QLatin1Char('/')) || filename.startsWith(QLatin1Char('\\')) ||
        (filename.size() > 1 && filename.at(1) == QLatin1Char(':')))
        return tr("The file name must be relative to the export folder.");
    // Backslashes separate folders on some systems, so they count as separators here too.
    const QStringList parts = QString(filename).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part == QStringLiteral(".."))
            return tr("The file name must not lead out of the export folder.");
        // Doubled and trailing separators end up here: "a//b" and "fonts/" both split into a list
        // with an empty part.
        if (part.isEmpty() || part == QStringLiteral("."))
            return tr("Every part of the file name must be a name.");
        // Only the last part becomes a file and gets an ending, so it may take 255 - 14 = 241
        // bytes, while a folder may take all 255. The length is counted in UTF-8: 121 letters of
        // two bytes each make 242 and are too long.
        const qsizetype room = i + 1 == parts.size() ? kLongestNameBytes - kLongestExportEnding : kLongestNameBytes;
        if (part.toUtf8().size() > room)
            return tr("The file name is too long.");
    }
    return std::nullopt;
}

std::optional<ExportConfigProblem> validateExportConfigs(const QList<ExportConfig>& configs)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("ExportConfig", text); };
    if (configs.isEmpty())
        return ExportConfigProblem{-1, tr("No Export Configurations"),
                                   tr("You must have at least one export configuration defined.")};
    for (qsizetype i = 0; i < configs.size(); ++i) {
        const ExportConfig& config = configs.at(i);
        // Tested before exportFilenameProblem so that a blank name gets its own title instead of
        // the general one for invalid names.
        if (config.filename.isEmpty())
            return ExportConfigProblem{int(i), tr("Blank Filename"), tr("Filesnames must not be left blank.")};
        if (const std::optional<QString> problem = exportFilenameProblem(config.filename))
            return ExportConfigProblem{int(i), tr("Invalid Filename"), *problem};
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
    // The copy is built field by field so that fileAlreadyExists starts out false instead of
    // carrying over an old result. A field newly added to ExportConfig has to be added here as
    // well, or duplicates will silently get its default.
    ExportConfig copy;
    copy.overwrite = selected.overwrite;
    copy.kerningInfo = selected.kerningInfo;
    copy.outlineFlag = selected.outlineFlag;
    copy.exportType = selected.exportType;
    copy.relativeSize = selected.relativeSize;
    copy.filename = selected.filename;
    copy.enginePreset = selected.enginePreset;
    configs.append(copy);
}

} // namespace lk
