#pragma once
// The export sheet: a window-modal dialog on the project window listing the export
// configurations, with the export folder and the commands to add, remove and duplicate a
// configuration, to choose the folder, to export and to close. It only shows and forwards: the
// work is ExportCommands'.

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

namespace lk {

class ExportCommands;
class ExportConfigTableModel;
class Model;

class ExportSheet : public QDialog {
    Q_OBJECT

public:
    ExportSheet(Model& model, ExportCommands& commands, QWidget* window);

    QTableView* table() const { return m_table; }
    ExportConfigTableModel* tableModel() const { return m_tableModel; }
    // The first selected row, or -1.
    int selectedRow() const;
    void selectRow(int row);

    QPushButton* exportButton() const { return m_exportButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* addButton() const { return m_addButton; }
    QPushButton* removeButton() const { return m_removeButton; }
    QPushButton* duplicateButton() const { return m_duplicateButton; }
    QPushButton* chooseFolderButton() const { return m_chooseFolderButton; }
    QLabel* folderLabel() const { return m_folderLabel; }

public Q_SLOTS:
    // Escape and the window's close button go through the same validation as Close.
    void reject() override;

private:
    void showFolder();

    Model& m_model;
    ExportCommands& m_commands;
    ExportConfigTableModel* m_tableModel = nullptr;
    QTableView* m_table = nullptr;
    QLabel* m_folderLabel = nullptr;
    QPushButton* m_chooseFolderButton = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_duplicateButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_exportButton = nullptr;
};

} // namespace lk
