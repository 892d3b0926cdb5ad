#pragma once
// One export of a project: a file name, an export type, a size relative to the
// project's font size and three switches. A project keeps its list under
// exportConfigArray in its settings.

#include "project/SettingsDictionary.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <optional>

namespace lk {

struct ExportConfig {
    bool overwrite = false;         // export even when the files already exist
    bool kerningInfo = false;       // include kerning pairs in the control file
    bool outlineFlag = false;       // also write the outline picture
    bool fileAlreadyExists = false; // result of the last checkFileExists(); never stored
    float relativeSize = 1.0f;      // fraction of the project's font size
    int exportType = 0;             // see ExportTypes.h
    QString filename = QStringLiteral("filename"); // without extension, inside the export folder
    QString enginePreset; // the stored name of an EnginePreset; empty for none

    // "<folder>/<filename>.<extension>"; without the dot and extension for a type outside
    // 0 to 11. The retina types look at the plain name, not the suffixed one they write.
    QString controlFilePath(const QString& exportFolder) const;
    // fileAlreadyExists = the control file exists and overwrite is off. Without an export
    // folder nothing is looked up and nothing exists.
    void checkFileExists(const QString& exportFolder);

    bool operator==(const ExportConfig&) const = default;
};

// The list stored under exportConfigArray; elements of other types are skipped.
QList<ExportConfig> exportConfigsInSettings(const SettingsDictionary& settings);
QVariantList exportConfigArray(const QList<ExportConfig>& configs);

struct ExportConfigProblem {
    int index = -1; // the configuration to select; -1 when the list is empty
    QString title;
    QString text;
};

// Why a file name cannot be exported to, or nothing. A file name may name a sub-folder of the
// export folder but never a place outside it: no "..", no absolute path, no empty or "." part,
// no control character and no double quote (the text files quote the picture's name), and no
// part longer than a file system takes once the export's suffixes are added.
std::optional<QString> exportFilenameProblem(const QString& filename);

// The first reason the list cannot be exported, in list order: an empty list, then per
// configuration a blank file name, a file name outside the export folder, a relative size
// outside 0.01 to 1.
std::optional<ExportConfigProblem> validateExportConfigs(const QList<ExportConfig>& configs);

// Appends a configuration with the selected one's stored fields (the file name unchanged, so
// both export to the same files). Nothing happens without a valid selection.
void duplicateExportConfig(QList<ExportConfig>& configs, int selectedIndex);

} // namespace lk

Q_DECLARE_METATYPE(lk::ExportConfig)
