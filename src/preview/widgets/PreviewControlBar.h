#pragma once
// The bar above the preview: the sample text, the size menu, rotation, kerning, guides, the
// default line height, centring the text and clearing the background picture. Settings go
// through the document's Model, one undo step each; the rest is the preview's own display state.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPlainTextEdit;
class QPushButton;

namespace lk {

class MyDocument;
class PreviewView;

class PreviewControlBar : public QWidget {
    Q_OBJECT

public:
    PreviewControlBar(MyDocument& document, PreviewView& view, QWidget* parent = nullptr);

    QPlainTextEdit* textField() const { return m_textField; }
    QComboBox* sizeMenu() const { return m_sizeMenu; }
    QPushButton* clearImageButton() const { return m_clearImage; }
    QCheckBox* guidesCheckBox() const { return m_guides; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSettings();
    void commitText();

    MyDocument& m_document;
    PreviewView& m_view;
    QPlainTextEdit* m_textField = nullptr;
    QComboBox* m_sizeMenu = nullptr;
    QDoubleSpinBox* m_rotation = nullptr;
    QCheckBox* m_kerning = nullptr;
    QCheckBox* m_guides = nullptr;
    QCheckBox* m_defaultLineHeight = nullptr;
    QPushButton* m_centre = nullptr;
    QPushButton* m_clearImage = nullptr;
};

} // namespace lk
