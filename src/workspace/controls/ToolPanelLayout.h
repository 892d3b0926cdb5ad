#pragma once
// One titled section of a tool panel: a group box whose rows are a label and a control, or one
// control across the width.

#include <QFormLayout>
#include <QGroupBox>

namespace lk {

class ToolSection {
public:
    ToolSection(const QString& title, QWidget* parent)
        : m_box(new QGroupBox(title, parent))
        , m_form(new QFormLayout(m_box))
    {
        m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        m_form->setContentsMargins(8, 6, 8, 8);
    }

    void addRow(const QString& label, QWidget* field) { m_form->addRow(label, field); }
    void addRow(QWidget* wide) { m_form->addRow(wide); }
    void addRow(QLayout* wide) { m_form->addRow(wide); }
    QGroupBox* widget() const { return m_box; }

private:
    QGroupBox* m_box;
    QFormLayout* m_form;
};

} // namespace lk
