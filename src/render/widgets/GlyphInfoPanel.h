#pragma once
// The glyph panel: what the atlas view's selected glyph is (character, codes, size, place in the
// atlas, font), its three per-glyph adjustments, the commands that return glyphs to the font,
// and the pointer position over the atlas.
//
// Each adjustment field belongs to the glyph it shows: an edit is committed to that glyph's
// character when editing ends, even when the selection moved on meanwhile.

#include <QPointer>
#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace lk {

class MyDocument;
class TextureAtlasView;

class GlyphInfoPanel : public QWidget {
    Q_OBJECT

public:
    explicit GlyphInfoPanel(MyDocument& document, QWidget* parent = nullptr);

    // The pointer readout follows this view.
    void followPointerOf(TextureAtlasView* view);

    // The alerts' answers, for the buttons and for tests: "Yes" resets.
    void resetAllGlyphMetricsAnswered(bool yes);
    void resetAllGlyphImagesAnswered(bool yes);

private:
    void updateGlyphInfoDisplay();
    void commitField(QDoubleSpinBox* field, const QString& key);
    void askResetAllGlyphMetrics();
    void askResetAllGlyphImages();

    MyDocument& m_document;
    // The character the fields show and commit to.
    QString m_fieldsCharacter;
    QLabel* m_infoCharacter = nullptr;
    QLabel* m_infoCharID = nullptr;
    QLabel* m_infoGlyphID = nullptr;
    QLabel* m_infoGlyphSize = nullptr;
    QLabel* m_infoGlyphOrigin = nullptr;
    QLabel* m_infoGlyphFont = nullptr;
    QDoubleSpinBox* m_xAdvanceDelta = nullptr;
    QDoubleSpinBox* m_xOffsetDelta = nullptr;
    QDoubleSpinBox* m_yOffsetDelta = nullptr;
    QPushButton* m_resetGlyphImage = nullptr;
    QLabel* m_pointer = nullptr;
};

} // namespace lk
