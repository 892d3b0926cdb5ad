/*
 * Shows the export configurations as a flat table in which the row number is also the
 * configuration's position in the list. The views read from m_configs, a copy taken from the
 * settings by reload(). An edit never writes to that copy: setData() hands it to m_editor, the
 * Model announces the changed key, and reload() then replaces the copy and notifies the views.
 * Changes made elsewhere, such as an undo, reach the table by the same path.
 */
#include "workspace/ExportConfigTableModel.h"

#include "project/EnginePreset.h"
#include "project/ExportTypes.h"
#include "project/Model.h"
#include "project/SettingCatalogue.h"

#include <QBrush>
#include <QColor>

namespace lk {

// The rows are filled before the connection is made, so the table is complete without waiting for
// a first change. The Model is held by reference and must outlive this object.
ExportConfigTableModel::ExportConfigTableModel(Model& model, QObject* parent)
    : QAbstractTableModel(parent)
    , m_model(model)
    , m_editor(model)
{
    reload();
    connect(&m_model, &Model::valueChanged, this, [this](const QString& key) {
        if (key == settingKey::exportConfigArray || key == settingKey::exportPath)
            reload();
    });
}

// With an equal, nonzero count the rows are refreshed in place; otherwise the table is reset,
// which drops the views' selection. Going from 3 to 3 configurations announces rows 0 to 2, and
// going from 3 to 4 resets. An empty list takes the reset, since there is no last row to name in
// dataChanged.
void ExportConfigTableModel::reload()
{
    QList<ExportConfig> configs = exportConfigsInSettings(m_model.modelDictionary());
    // An edit keeps the rows, and with them the selection the sheet's commands use.
    if (configs.size() == m_configs.size() && !configs.isEmpty()) {
        // The copy is replaced before the signal, because views answer dataChanged by calling
        // data() and would otherwise read the old values.
        m_configs = std::move(configs);
        Q_EMIT dataChanged(index(0, 0), index(int(m_configs.size()) - 1, ColumnCount - 1));
        return;
    }
    beginResetModel();
    m_configs = std::move(configs);
    endResetModel();
}

int ExportConfigTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a table; a nonzero count here would
    // make it look like a tree.
    return parent.isValid() ? 0 : int(m_configs.size());
}

int ExportConfigTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ExportConfigTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_configs.size())
        return {};
    const ExportConfig& config = m_configs.at(index.row());
    auto checkState = [](bool on) { return on ? Qt::Checked : Qt::Unchecked; };
    switch (index.column()) {
    case FilenameColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return config.filename;
        // The files are there and would be skipped: say so where the name is.
        if (config.fileAlreadyExists && role == Qt::ForegroundRole)
            return QBrush(QColor(200, 30, 30));
        if (config.fileAlreadyExists && role == Qt::ToolTipRole)
            return tr("The files already exist and overwrite is off.");
        return {};
    case TypeColumn:
        if (role == Qt::DisplayRole) {
            // A type number without an entry is shown as the bare number, so the row stays
            // readable. The edit role below gives the number in either case, which is the form
            // setData() compares and stores.
            const ExportTypeInfo* info = exportTypeInfo(config.exportType);
            return info ? QString::fromLatin1(info->token) : QString::number(config.exportType);
        }
        if (role == Qt::EditRole)
            return config.exportType;
        return {};
    case RelativeSizeColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return double(config.relativeSize);
        return {};
    case KerningColumn:
        // The three check columns answer the check role alone, so a view draws a box without text
        // beside it.
        return role == Qt::CheckStateRole ? QVariant(checkState(config.kerningInfo)) : QVariant();
    case OutlineColumn:
        return role == Qt::CheckStateRole ? QVariant(checkState(config.outlineFlag)) : QVariant();
    case OverwriteColumn:
        return role == Qt::CheckStateRole ? QVariant(checkState(config.overwrite)) : QVariant();
    case EngineColumn:
        // The title is for display only; editors receive the stored preset name, and setData()
        // expects that name back.
        if (role == Qt::DisplayRole)
            return enginePresetTitle(config.enginePreset);
        if (role == Qt::EditRole)
            return config.enginePreset;
        // A name this program does not know is kept, and exports as generic BMFont.
        if (!config.enginePreset.isEmpty() && !enginePresetNamed(config.enginePreset)) {
            if (role == Qt::ForegroundRole)
                return QBrush(QColor(200, 30, 30));
            if (role == Qt::ToolTipRole)
                return tr("This engine preset is unknown: the configuration exports as generic BMFont.");
        }
        return {};
    default:
        return {};
    }
}

// Returns false without calling the editor when the role does not fit the column or, in the text
// and number columns, when the value is unchanged, so leaving a cell as it was adds no undo step.
// No dataChanged is emitted here, as reload() does that.
bool ExportConfigTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_configs.size())
        return false;
    const int row = index.row();
    // This refers into m_configs, which reload() replaces during the editor's call. It may be read
    // only before that call; the row number is kept as a copy of its own.
    const ExportConfig& config = m_configs.at(row);
    // Expects a Qt::CheckState, where Checked is 2. A plain true converts to 1 and would count as
    // unchecked.
    const bool checked = value.toInt() == Qt::Checked;
    // Each edit reloads the rows through the model's change announcement.
    switch (index.column()) {
    case FilenameColumn:
        if (role != Qt::EditRole || value.toString() == config.filename)
            return false;
        m_editor.setFilename(row, value.toString());
        return true;
    case TypeColumn:
        if (role != Qt::EditRole || value.toInt() == config.exportType)
            return false;
        m_editor.setExportType(row, value.toInt());
        return true;
    case RelativeSizeColumn:
        // Compared as float, the type that is stored. An entered 0.1 equals a stored 0.1f this
        // way, whereas as doubles they would differ (0.1 against about 0.1000000015) and an
        // untouched cell would count as an edit.
        if (role != Qt::EditRole || float(value.toDouble()) == config.relativeSize)
            return false;
        m_editor.setRelativeSize(row, float(value.toDouble()));
        return true;
    case KerningColumn:
        // The check columns are passed on without a comparison with the present state, unlike the
        // text and number columns.
        if (role != Qt::CheckStateRole)
            return false;
        m_editor.setKerningInfo(row, checked);
        return true;
    case OutlineColumn:
        if (role != Qt::CheckStateRole)
            return false;
        m_editor.setOutlineFlag(row, checked);
        return true;
    case OverwriteColumn:
        if (role != Qt::CheckStateRole)
            return false;
        m_editor.setOverwrite(row, checked);
        return true;
    case EngineColumn:
        if (role != Qt::EditRole || value.toString() == config.enginePreset)
            return false;
        m_editor.setEnginePreset(row, value.toString());
        return true;
    default:
        return false;
    }
}

// Check columns are checkable but not editable, so a click toggles the box and no text editor
// opens over it.
Qt::ItemFlags ExportConfigTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (index.column()) {
    case KerningColumn:
    case OutlineColumn:
    case OverwriteColumn:
        return base | Qt::ItemIsUserCheckable;
    default:
        return base | Qt::ItemIsEditable;
    }
}

QVariant ExportConfigTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows get no header text: the base class would number them from 1, but that default is not
    // called.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case FilenameColumn:
        return tr("File Name");
    case TypeColumn:
        return tr("Type");
    case RelativeSizeColumn:
        return tr("Relative Size");
    case KerningColumn:
        return tr("Kerning");
    case OutlineColumn:
        return tr("Outline");
    case OverwriteColumn:
        return tr("Overwrite");
    case EngineColumn:
        return tr("Engine");
    default:
        return {};
    }
}

} // namespace lk
