#pragma once
// The text preview: the sample text set with the document's live glyph records the way a game
// sets it from the exported font (PreviewTextLayout), centred on a movable origin and turned by
// the project's rotation, over the atlas background or a picture, with optional guides and glyph
// bounds. A press selects the glyph under the pointer (the atlas view's selection too), a drag
// moves the text, the arrow keys nudge the selected glyph's offsets as undoable steps.

#include "platform/Image.h"
#include "preview/PreviewTextLayout.h"

#include <QPointF>
#include <QSize>
#include <QTransform>
#include <QWidget>
#include <memory>
#include <optional>

namespace lk {

class GlyphGenerator;
class MagnifyingScrollView;
class MyDocument;

class PreviewView : public QWidget {
    Q_OBJECT

public:
    // The size menu: eight screen sizes, then the background picture's size.
    static constexpr int kBackgroundSizeIndex = 8;
    static QSize sizeForIndex(int index, const Image& background);
    // The origin as the project stores it ("{x, y}"), and back; unreadable text gives (0, 0).
    static QString pointText(QPointF point);
    static QPointF pointFromText(const QString& text);
    // The largest background picture side the preview takes.
    static constexpr int kMaxBackgroundSide = 8192;

    explicit PreviewView(MyDocument& document, QWidget* parent = nullptr);
    ~PreviewView() override;

    void setScrollView(MagnifyingScrollView* scrollView) { m_scrollView = scrollView; }

    int previewSizePopupIndex() const { return m_previewSizePopupIndex; }
    void setPreviewSizePopupIndex(int index);
    QSize originalSize() const { return m_originalSize; }
    // Offset of the text block's centre from the view's centre, in points, y up.
    QPointF renderPoint() const { return m_renderPoint; }
    void setRenderPoint(QPointF point);
    void centerText();

    bool showGuides() const { return m_showGuides; }
    void setShowGuides(bool on);
    QString previewText() const { return m_previewText; }
    // The text being typed: drawn at once; the setting is stored by the control bar.
    void setPreviewText(const QString& text);

    const Image& backgroundImage() const { return m_backgroundImage; }
    // Reads a dropped or chosen picture; the reason it was refused, or nothing. The picture is set
    // as one undoable step.
    std::optional<QString> loadBackgroundImageNamed(const QString& path);
    // Removes the picture as one undoable step; the preview goes back to the first size.
    void clearImage();

    // The layout of the last redraw, in block coordinates, and where the block sits in the view.
    const PreviewTextLayout& textLayout() const { return m_layout; }
    QTransform blockToView() const;
    // The glyph drawn under a point of the view (in points), topmost first; none outside every glyph.
    std::shared_ptr<GlyphImageView> glyphAt(QPointF viewPoint) const;

    // The picture drops the scroll view hands over.
    static bool acceptsDroppedFile(const QString& path);

Q_SIGNALS:
    void previewSizeIndexChanged(int index);
    void backgroundChanged(bool hasBackground);
    // A refused picture, with the reason.
    void pictureRefused(const QString& reason);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void changePreviewSize();
    void settingChanged(const QString& key);
    void takeStoredStateIntoUse();
    void storeStateBeforeSave();
    void relayout();
    const GlyphGenerator& metrics();
    double previewLineHeight();
    QPointF viewPoint(QPointF widgetPoint) const;
    void paintBackground(class QPainter& painter, const QRectF& area);
    void paintGlyphs(QPainter& painter);
    void paintGuides(QPainter& painter);
    void nudgeSelectedGlyph(const QString& key, double by);

    MyDocument& m_document;
    MagnifyingScrollView* m_scrollView = nullptr;
    std::unique_ptr<GlyphGenerator> m_metrics; // remade when a setting changes
    PreviewTextLayout m_layout;
    QImage m_checkers;
    Image m_backgroundImage;
    QString m_previewText;
    QSize m_originalSize;
    QPointF m_renderPoint;
    QPointF m_dragStartPoint;
    bool m_dragging = false;
    bool m_showGuides = false;
    int m_previewSizePopupIndex = 1;
};

} // namespace lk
