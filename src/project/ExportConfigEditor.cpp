/*
 * Each edit reads the configuration list from the model's settings, changes it and stores the
 * whole list back. Changes of a single field go through setField, which pushes its own undo
 * command; that command calls storeField with the model's undo registration switched off. Changes
 * of the list, and the engine preset, go through replaceList, which lets the model register the
 * change and wraps it in a named macro. Without an undo stack, or with registration off, both ways
 * still store the value but name no step.
 */
#include "project/ExportConfigEditor.h"

#include "project/EnginePreset.h"
#include "project/ExportConfig.h"
#include "project/Model.h"
#include "project/SettingCatalogue.h"

#include <QCoreApplication>
#include <QUndoCommand>
#include <QUndoStack>
#include <optional>

namespace lk {

namespace {


// Reads the list afresh on every call, so undoing one field keeps what other fields have become
// since. The index is tested again here because the list may be shorter by the time a command
// runs.
template <typename T>
void storeField(Model& model, int index, T ExportConfig::*field, const T& value, const std::optional<QString>& recheckIn)
{
    QList<ExportConfig> configs = exportConfigsInSettings(model.modelDictionary());
    if (index < 0 || index >= configs.size())
        return;
    ExportConfig& config = configs[index];
    config.*field = value;
    if (recheckIn)
        config.checkFileExists(*recheckIn);
    // The change is the caller's own undo step; the model only stores and announces it.
    const bool registering = model.undoRegistrationEnabled();
    model.setUndoRegistrationEnabled(false);
    model.setValue(settingKey::exportConfigArray, exportConfigArray(configs));
    // Puts back the former state rather than plain true, because setField also comes here when
    // registration was already off.
    model.setUndoRegistrationEnabled(registering);
}

// One undoable change of one field, chosen by a member pointer so that a single class serves text,
// switches and numbers. It remembers the index and not the configuration itself, so it relies on
// the stack undoing later list changes first.
template <typename T>
class ExportConfigChange : public QUndoCommand {
public:
    ExportConfigChange(Model& model, int index, T ExportConfig::*field, T oldValue, T newValue,
                       const QString& stepName, std::optional<QString> recheckIn)
        : QUndoCommand(stepName)
        , m_model(model)
        , m_index(index)
        , m_field(field)
        , m_oldValue(std::move(oldValue))
        , m_newValue(std::move(newValue))
        , m_recheckIn(std::move(recheckIn))
    {
    }
    void redo() override { storeField(m_model, m_index, m_field, m_newValue, m_recheckIn); }
    void undo() override { storeField(m_model, m_index, m_field, m_oldValue, m_recheckIn); }

private:
    // Held by reference: the model has to outlive every command that can still be undone or
    // redone.
    Model& m_model;
    int m_index;
    T ExportConfig::*m_field;
    T m_oldValue;
    T m_newValue;
    // Taken when the change is made, so a later undo or redo looks in that same folder.
    std::optional<QString> m_recheckIn; // the export folder, for fields that decide which files exist
};

} // namespace

template <typename T>
void ExportConfigEditor::setField(int index, T ExportConfig::*field, T value, const char* stepName, bool recheck)
{
    const QList<ExportConfig> configs = exportConfigsInSettings(m_model.modelDictionary());
    if (index < 0 || index >= configs.size())
        return;
    const std::optional<QString> recheckIn = recheck ? std::optional<QString>(exportFolder()) : std::nullopt;
    if (m_model.undoStack() && m_model.undoRegistrationEnabled()) {
        const QString name = QCoreApplication::translate("ExportConfig", stepName);
        // QUndoStack::push calls redo() at once, and that call does the first store; storing here
        // as well would do it twice.
        m_model.undoStack()->push(
            new ExportConfigChange<T>(m_model, index, field, configs.at(index).*field, std::move(value), name, recheckIn));
    } else {
        storeField(m_model, index, field, value, recheckIn);
    }
}

void ExportConfigEditor::setFilename(int index, const QString& filename)
{
    // QT_TRANSLATE_NOOP only marks the text for Qt's translation tools; setField translates it
    // when the step is made. The name is part of the control file's path, hence the recheck.
    setField(index, &ExportConfig::filename, filename, QT_TRANSLATE_NOOP("ExportConfig", "Change Export Filename"), true);
}

void ExportConfigEditor::setOverwrite(int index, bool overwrite)
{
    setField(index, &ExportConfig::overwrite, overwrite, QT_TRANSLATE_NOOP("ExportConfig", "Change Export Overwrite flag"), true);
}

void ExportConfigEditor::setKerningInfo(int index, bool kerningInfo)
{
    // No recheck: kerning changes neither the path nor the overwrite switch.
    setField(index, &ExportConfig::kerningInfo, kerningInfo, QT_TRANSLATE_NOOP("ExportConfig", "Change Export Kerning flag"), false);
}

void ExportConfigEditor::setExportType(int index, int exportType)
{
    // The type decides the extension: going from 0 to 5 turns "font.fnt" into "font.xml", which
    // may or may not exist.
    setField(index, &ExportConfig::exportType, exportType, QT_TRANSLATE_NOOP("ExportConfig", "Change Export Type flag"), true);
}

void ExportConfigEditor::setRelativeSize(int index, float relativeSize)
{
    // The range is not enforced here; validateExportConfigs reports a size outside it.
    setField(index, &ExportConfig::relativeSize, relativeSize, QT_TRANSLATE_NOOP("ExportConfig", "Change Export Relative Size"), false);
}

void ExportConfigEditor::setOutlineFlag(int index, bool outlineFlag)
{
    setField(index, &ExportConfig::outlineFlag, outlineFlag, QT_TRANSLATE_NOOP("ExportConfig", "Change Export Outline Flag"), false);
}

// Touches several fields at once, so it replaces the list instead of using setField, which would
// make a step for each field.
void ExportConfigEditor::setEnginePreset(int index, const QString& enginePreset)
{
    QList<ExportConfig> configs = exportConfigsInSettings(m_model.modelDictionary());
    if (index < 0 || index >= configs.size())
        return;
    ExportConfig& config = configs[index];
    config.enginePreset = enginePreset;
    // "phaser" sets type 5, while "generic" checks nothing and leaves the type alone. An empty or
    // unknown name is stored too and also keeps the type.
    if (const EnginePreset* preset = enginePresetNamed(enginePreset); preset && !preset->checksNothing)
        config.exportType = preset->exportType;
    config.checkFileExists(m_model.modelDictionary().stringForKey(QStringLiteral("exportPath")));
    replaceList(configs, QT_TRANSLATE_NOOP("ExportConfig", "Change Engine Preset"));
}

void ExportConfigEditor::replaceList(const QList<ExportConfig>& configs, const char* stepName)
{
    // The list is one settings value: its change is the model's undo step, named for what the
    // user did rather than after the key.
    QUndoStack* stack = m_model.undoRegistrationEnabled() ? m_model.undoStack() : nullptr;
    // The macro has to be open before setValue, so that the model's own step lands inside it, and
    // must be closed on the same condition.
    if (stack)
        stack->beginMacro(QCoreApplication::translate("ExportConfig", stepName));
    m_model.setValue(settingKey::exportConfigArray, exportConfigArray(configs));
    if (stack)
        stack->endMacro();
}

QString ExportConfigEditor::exportFolder() const
{
    // The callback is asked on every call, so a folder that has changed since is picked up.
    return m_exportFolder ? m_exportFolder() : m_model.modelDictionary().stringForKey(settingKey::exportPath);
}

void ExportConfigEditor::addExportConfig()
{
    QList<ExportConfig> configs = exportConfigsInSettings(m_model.modelDictionary());
    configs.append(ExportConfig{});
    // The defaults already name a file, "filename.fnt", which may exist.
    configs.last().checkFileExists(exportFolder());
    replaceList(configs, QT_TRANSLATE_NOOP("ExportConfig", "Add Export Configuration"));
}

void ExportConfigEditor::removeExportConfig(int index)
{
    QList<ExportConfig> configs = exportConfigsInSettings(m_model.modelDictionary());
    if (index < 0 || index >= configs.size())
        return;
    configs.removeAt(index);
    replaceList(configs, QT_TRANSLATE_NOOP("ExportConfig", "Remove Export Configuration"));
}

void ExportConfigEditor::duplicateExportConfig(int index)
{
    QList<ExportConfig> configs = exportConfigsInSettings(m_model.modelDictionary());
    const qsizetype before = configs.size();
    // The qualifier is needed because the member function of the same name hides the free one.
    lk::duplicateExportConfig(configs, index);
    // An unchanged size means the index was outside the list; returning here avoids an undo step
    // that does nothing.
    if (configs.size() == before)
        return;
    configs.last().checkFileExists(exportFolder());
    replaceList(configs, QT_TRANSLATE_NOOP("ExportConfig", "Duplicate Export Configuration"));
}

} // namespace lk
