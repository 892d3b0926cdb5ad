#pragma once
// The atlas tool panel: the settings that shape the atlas and the glyph images in it (padding,
// spacing, background, anti-aliasing, sizing), the flags that decide what the metrics count and
// the deltas added to every glyph, whether the glyphs are stored as distance fields, where missing glyphs come from, and what the atlas view marks.

#include <QWidget>

class QVBoxLayout;

namespace lk {

class MyDocument;

class AtlasPanel : public QWidget {
    Q_OBJECT

public:
    explicit AtlasPanel(MyDocument& document, QWidget* parent = nullptr);

    // Read-only facts about the laid-out atlas go at the top, above the settings.
    void addReadout(QWidget* readout);

private:
    void showSizing();
    void showSubstitution();
    void showDistanceField();

    MyDocument& m_document;
    QVBoxLayout* m_readouts;
    QWidget* m_sizeFields = nullptr;
    QWidget* m_growthSwitch = nullptr;
    QWidget* m_fixedWidthField = nullptr;
    QWidget* m_manualSubstitution = nullptr;
    QWidget* m_substitutionFont = nullptr;
    QWidget* m_fieldRange = nullptr;
};

} // namespace lk
