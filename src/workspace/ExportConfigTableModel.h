#pragma once
// The export sheet's list: one row per export configuration of the document, read from the
// settings every time they change and edited through ExportConfigEditor, so that every edit is
// one named undo step of the document.

#include "project/ExportConfig.h"
#include "project/ExportConfigEditor.h"

#include <QAbstractTableModel>
#include <QList>

namespace lk {

class Model;

class ExportConfigTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { FilenameColumn, TypeColumn, RelativeSizeColumn, KerningColumn, OutlineColumn, OverwriteColumn, EngineColumn, ColumnCount };

    explicit ExportConfigTableModel(Model& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QList<ExportConfig>& configs() const { return m_configs; }
    ExportConfigEditor& editor() { return m_editor; }

private:
    void reload();

    Model& m_model;
    ExportConfigEditor m_editor;
    QList<ExportConfig> m_configs;
};

} // namespace lk
