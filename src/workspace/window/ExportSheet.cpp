/*
 * Builds the modal list of export configurations and keeps its folder line current. Edits in the
 * table pass through per-column delegates into ExportConfigTableModel, while adding and removing
 * rows goes through that model's editor. Duplicating, choosing the folder, closing and exporting
 * are handed to ExportCommands, which in turn is asked for the resolved folder. Close, Escape and
 * the window's close button all end in ExportCommands::closeExportSheet, so the sheet never
 * decides by itself to go away.
 */
#include "workspace/window/ExportSheet.h"

#include "project/EnginePreset.h"
#include "project/ExportTypes.h"
#include "project/Model.h"
#include "project/SettingCatalogue.h"
#include "workspace/window/ExportCommands.h"
#include "workspace/ExportConfigTableModel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace lk {

namespace {

// A column whose value is picked from a menu; the menu's item data are the values.
class MenuDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* menu = new QComboBox(parent);
        // Filled before the view calls setEditorData, which looks the stored value up among these
        // items.
        fillMenu(*menu, index);
        // A choice is a whole edit: commit it at once rather than when the editor loses focus.
        connect(menu, &QComboBox::activated, this, [this, menu] {
            // The signals are not const but createEditor is, hence the casts. The commit must come
            // first: it makes the view call setModelData with this editor, which closeEditor then
            // disposes of.
            Q_EMIT const_cast<MenuDelegate*>(this)->commitData(menu);
            Q_EMIT const_cast<MenuDelegate*>(this)->closeEditor(menu);
        });
        return menu;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* menu = static_cast<QComboBox*>(editor);
        // Matches on the item data, not on the label. A value missing from the menu gives -1,
        // which leaves the combo box with nothing chosen.
        menu->setCurrentIndex(menu->findData(index.data(Qt::EditRole)));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
    }

protected:
    // Adds the choices, with the value to store as item data. An item added without data would
    // write an invalid QVariant into the model.
    virtual void fillMenu(QComboBox& menu, const QModelIndex& index) const = 0;
};

// The type column picks one of the export types by its name.
class ExportTypeDelegate : public MenuDelegate {
public:
    using MenuDelegate::MenuDelegate;

protected:
    void fillMenu(QComboBox& menu, const QModelIndex&) const override
    {
        for (const ExportTypeInfo& type : kExportTypes)
            menu.addItem(QString::fromLatin1(type.token), type.value);
    }
};

// The engine column picks a preset by its title, or none.
class EnginePresetDelegate : public MenuDelegate {
public:
    using MenuDelegate::MenuDelegate;

protected:
    void fillMenu(QComboBox& menu, const QModelIndex& index) const override
    {
        menu.addItem(tr("None"), QString());
        for (const EnginePreset& preset : kEnginePresets)
            menu.addItem(QString::fromUtf8(preset.title), QString::fromLatin1(preset.name));
        // An unknown stored name stays choosable, so that opening the menu changes nothing.
        const QString stored = index.data(Qt::EditRole).toString();
        if (menu.findData(stored) < 0)
            menu.addItem(enginePresetTitle(stored), stored);
    }
};

// Relative sizes are fractions of the project's size; the validation names the range.
class RelativeSizeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base delegate moves the number in and out through the spin box's value property, so no
    // other override is needed. The field holds three decimals: a stored 0.3333 shows as 0.333,
    // and a commit writes that. One step from 0.5 gives 0.55.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* field = new QDoubleSpinBox(parent);
        field->setRange(0.0, 1.0);
        field->setDecimals(3);
        field->setSingleStep(0.05);
        return field;
    }
};

} // namespace

// Keeps references to the model and the commands, so both must outlive the sheet. The commands
// must be usable already, because showFolder asks them for the folder before the constructor
// returns.
ExportSheet::ExportSheet(Model& model, ExportCommands& commands, QWidget* window)
    : QDialog(window)
    , m_model(model)
    , m_commands(commands)
{
    setObjectName(QStringLiteral("exportSheet"));
    setWindowTitle(tr("Export Settings"));
    setWindowModality(Qt::WindowModal);

    auto* layout = new QVBoxLayout(this);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(tr("Export folder:")));
    m_folderLabel = new QLabel;
    m_folderLabel->setObjectName(QStringLiteral("exportFolderLabel"));
    m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folderRow->addWidget(m_folderLabel, 1);
    m_chooseFolderButton = new QPushButton(tr("Choose..."));
    m_chooseFolderButton->setAutoDefault(false);
    folderRow->addWidget(m_chooseFolderButton);
    layout->addLayout(folderRow);

    m_tableModel = new ExportConfigTableModel(model, this);
    // Handed over as a function, so the folder is worked out at the time of the call and follows
    // later changes of the path or the project's location.
    m_tableModel->editor().setExportFolder([this] { return m_commands.exportFolder(); });
    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("exportConfigTable"));
    m_table->setModel(m_tableModel);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // A view does not own its delegates; the table is given as their parent so that they are
    // deleted with it.
    m_table->setItemDelegateForColumn(ExportConfigTableModel::TypeColumn, new ExportTypeDelegate(m_table));
    m_table->setItemDelegateForColumn(ExportConfigTableModel::RelativeSizeColumn, new RelativeSizeDelegate(m_table));
    m_table->setItemDelegateForColumn(ExportConfigTableModel::EngineColumn, new EnginePresetDelegate(m_table));
    m_table->horizontalHeader()->setSectionResizeMode(ExportConfigTableModel::FilenameColumn, QHeaderView::Stretch);
    m_table->verticalHeader()->hide();
    m_table->setMinimumSize(640, 180);
    layout->addWidget(m_table, 1);

    auto* listRow = new QHBoxLayout;
    m_addButton = new QPushButton(QStringLiteral("+"));
    m_addButton->setToolTip(tr("Add a configuration"));
    m_removeButton = new QPushButton(QStringLiteral("\u2212"));
    m_removeButton->setToolTip(tr("Remove the selected configuration"));
    m_duplicateButton = new QPushButton(tr("Duplicate"));
    listRow->addWidget(m_addButton);
    listRow->addWidget(m_removeButton);
    listRow->addWidget(m_duplicateButton);
    listRow->addStretch(1);
    m_closeButton = new QPushButton(tr("Close"));
    m_exportButton = new QPushButton(tr("Export"));
    // Return commits a field being edited in the list; it must not also start an export.
    for (QPushButton* button : {m_addButton, m_removeButton, m_duplicateButton, m_closeButton, m_exportButton})
        button->setAutoDefault(false);
    listRow->addWidget(m_closeButton);
    listRow->addWidget(m_exportButton);
    layout->addLayout(listRow);

    connect(m_chooseFolderButton, &QPushButton::clicked, &commands, &ExportCommands::browseExportLocation);
    // The row count is read after the edit, so the selection lands on the last row of the grown
    // list.
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        m_tableModel->editor().addExportConfig();
        selectRow(m_tableModel->rowCount() - 1);
    });
    // The row is read before the removal, which can change the selection. Removing row 2 of three
    // selects min(2, 1) = 1, the new last row; removing row 0 selects 0 again, now the next
    // configuration. An emptied list gives -1, which selectRow ignores.
    connect(m_removeButton, &QPushButton::clicked, this, [this] {
        const int row = selectedRow();
        m_tableModel->editor().removeExportConfig(row);
        selectRow(std::min(row, m_tableModel->rowCount() - 1));
    });
    connect(m_duplicateButton, &QPushButton::clicked, &commands, &ExportCommands::duplicateExportConfig);
    connect(m_closeButton, &QPushButton::clicked, &commands, &ExportCommands::closeExportSheet);
    connect(m_exportButton, &QPushButton::clicked, &commands, &ExportCommands::exportFromSheet);

    connect(&m_model, &Model::valueChanged, this, [this](const QString& key) {
        if (key == settingKey::exportPath)
            showFolder();
    });
    // The signal only reports later changes, so the label needs this first fill.
    showFolder();
}

// The table allows a single selected row, so the first is the only one.
int ExportSheet::selectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A row outside the list leaves the selection as it is, so callers may pass -1 for none.
void ExportSheet::selectRow(int row)
{
    if (row >= 0 && row < m_tableModel->rowCount())
        m_table->selectRow(row);
}

// The base class is not called, so the sheet stays open unless closeExportSheet hides it. Doing
// that with reject() or close() would come straight back here.
void ExportSheet::reject()
{
    m_commands.closeExportSheet();
}

// A stored path with no resolved folder is a relative one in a project without a folder yet: "out"
// then shows as "out (beside the project, once it is saved)". Once a folder can be worked out,
// that is shown instead of the stored text.
void ExportSheet::showFolder()
{
    const QString stored = m_model.modelDictionary().stringForKey(settingKey::exportPath);
    const QString folder = m_commands.exportFolder();
    if (stored.isEmpty())
        m_folderLabel->setText(tr("(none chosen)"));
    else if (folder.isEmpty())
        m_folderLabel->setText(tr("%1 (beside the project, once it is saved)").arg(stored));
    else
        m_folderLabel->setText(folder);
}

} // namespace lk
