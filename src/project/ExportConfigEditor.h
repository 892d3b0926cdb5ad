#pragma once
// Changes to the export configurations of a project, as the export sheet makes
// them: each one is a single undo step on the model's undo stack with the
// sheet's step name, and a change of file name, overwrite switch or type checks
// again whether the configuration's files already exist in the export folder.

#include <QList>
#include <QString>
#include <functional>

namespace lk {

class Model;
struct ExportConfig;

class ExportConfigEditor {
public:
    explicit ExportConfigEditor(Model& model) : m_model(model) {}

    // Where the files are looked for; the stored exportPath as it is until set (the window gives
    // the project's own export folder, a relative path taken from the project's folder).
    void setExportFolder(std::function<QString()> folder) { m_exportFolder = std::move(folder); }

    // `index` counts in the model's exportConfigArray; an index outside it changes nothing.
    void setFilename(int index, const QString& filename);
    void setOverwrite(int index, bool overwrite);
    void setKerningInfo(int index, bool kerningInfo);
    void setExportType(int index, int exportType);
    void setRelativeSize(int index, float relativeSize);
    void setOutlineFlag(int index, bool outlineFlag);
    // A known preset also sets the export type its engine loads, in the same undo step.
    void setEnginePreset(int index, const QString& enginePreset);

    // Changes of the list itself, each one named undo step. A new configuration takes the
    // defaults; removing or duplicating an index outside the list changes nothing.
    void addExportConfig();
    void removeExportConfig(int index);
    void duplicateExportConfig(int index);

private:
    void replaceList(const QList<ExportConfig>& configs, const char* stepName);
    template <typename T>
    void setField(int index, T ExportConfig::*field, T value, const char* stepName, bool recheck);

    QString exportFolder() const;

    Model& m_model;
    std::function<QString()> m_exportFolder;
};

} // namespace lk
