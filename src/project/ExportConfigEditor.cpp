#include "project/ExportConfigEditor.h"

#include "project/ExportConfig.h"
#include "project/Model.h"

#include <QCoreApplication>
#include <QUndoCommand>
#include <QUndoStack>

namespace lk {

namespace {

const QString kExportConfigArrayKey = QStringLiteral("exportConfigArray");

template <typename T>
void storeField(Model& model, int index, T ExportConfig::*field, const T& value, bool recheck)
{
    QList<ExportConfig> configs = exportConfigsInSettings(model.modelDictionary());
    if (index < 0 || index >= configs.size())
        return;
    ExportConfig& config = configs[index];
    config.*field = value;
    if (recheck)
        config.checkFileExists(model.modelDictionary().stringForKey(QStringLiteral("exportPath")));
    // The change is the caller's own undo step; the model only stores and announces it.
    const bool registering = model.undoRegistrationEnabled();
    model.setUndoRegistrationEnabled(false);
    model.setValue(kExportConfigArrayKey, exportConfigArray(configs));
    model.setUndoRegistrationEnabled(registering);
}

template <typename T>
class ExportConfigChange : public QUndoCommand {
public:
    ExportConfigChange(Model& model, int index, T ExportConfig::*field, T oldValue, T newValue,
                       const QString& stepName, bool recheck)
        : QUndoCommand(stepName)
        , m_model(model)
        , m_index(index)
        , m_field(field)
        , m_oldValue(std::move(oldValue))
        , m_newValue(std::move(newValue))
        , m_recheck(recheck)
    {
    }
    void redo() override { storeField(m_model, m_index, m_field, m_newValue, m_recheck); }
    void undo() override { storeField(m_model, m_index, m_field, m_oldValue, m_recheck); }

private:
    Model& m_model;
    int m_index;
    T ExportConfig::*m_field;
    T m_oldValue;
    T m_newValue;
    bool m_recheck;
};

} // namespace

template <typename T>
void ExportConfigEditor::setField(int index, T ExportConfig::*field, T value, const char* stepName, bool recheck)
{
    const QList<ExportConfig> configs = exportConfigsInSettings(m_model.modelDictionary());
    if (index < 0 || index >= configs.size())
        return;
    if (m_model.undoStack() && m_model.undoRegistrationEnabled()) {
        const QString name = QCoreApplication::translate("ExportConfig", stepName);
        m_model.undoStack()->push(
            new ExportConfigChange<T>(m_model, index, field, configs.at(index).*field, std::move(value), name, recheck));
    } else {
        storeField(m_model, index, field, value, recheck);
    }
}

void ExportConfigEditor::setFilename(int index, const QString& filename)
{
    setField(index, &ExportConfig::filename, filename, QT_TRANSLATE_NOOP("ExportConfig", "Change Export Filename"), true);
}

void ExportConfigEditor::setOverwrite(int index, bool overwrite)
{
    setField(index, &ExportConfig::overwrite, overwrite, QT_TRANSLATE_NOOP("ExportConfig", "Change Export Overwrite flag"), true);
}

void ExportConfigEditor::setKerningInfo(int index, bool kerningInfo)
{
    setField(index, &ExportConfig::kerningInfo, kerningInfo, QT_TRANSLATE_NOOP("ExportConfig", "Change Export Kerning flag"), false);
}

void ExportConfigEditor::setExportType(int index, int exportType)
{
    setField(index, &ExportConfig::exportType, exportType, QT_TRANSLATE_NOOP("ExportConfig", "Change Export Type flag"), true);
}

void ExportConfigEditor::setRelativeSize(int index, float relativeSize)
{
    setField(index, &ExportConfig::relativeSize, relativeSize, QT_TRANSLATE_NOOP("ExportConfig", "Change Export Relative Size"), false);
}

void ExportConfigEditor::setOutlineFlag(int index, bool outlineFlag)
{
    setField(index, &ExportConfig::outlineFlag, outlineFlag, QT_TRANSLATE_NOOP("ExportConfig", "Change Export Outline Flag"), false);
}

} // namespace lk
