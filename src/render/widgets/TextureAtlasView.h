#pragma once
// The texture atlas of the open project as the layout placed it: the background (over a
// checkerboard where it is not opaque), a one-screen-pixel border, and every glyph record's
// bitmap at its frame, with the selection, the bounds boxes and the substitution marks. One widget
// paints all the records (they are not widgets), scaled by its scroll view's magnification.
//
// Atlas coordinates are y-up from the atlas's bottom-left corner, as the layout writes frames;
// the widget's own coordinates run downwards, so paintEvent and the hit test turn them over.

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "workspace/controls/MagnifyingScrollView.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QMimeData;

namespace lk {

class DocumentGlyphCache;
class GlyphImageView;
class MyDocument;

class TextureAtlasView : public QWidget {
    Q_OBJECT

public:
    explicit TextureAtlasView(MyDocument& document, QWidget* parent = nullptr);

    // The scroll view whose magnification the view paints at; set by whoever wraps the view.
    void setScrollView(MagnifyingScrollView* scrollView) { m_scrollView = scrollView; }
    double magnification() const;

    // The record whose frame holds the atlas point (the first in atlas order), or nothing.
    std::shared_ptr<GlyphImageView> recordAtAtlasPoint(Point point) const;
    // Widget coordinates (at the current magnification) to atlas coordinates, and back.
    Point atlasPointFromWidget(QPointF widgetPoint) const;
    QRectF widgetRectFromAtlas(const Rect& atlasRect) const;
    // The rectangle a smart zoom at the atlas point shows: the glyph's frame grown on every side by
    // its larger side; the zero rectangle without a glyph there.
    Rect rectForSmartMagnificationAtPoint(Point point) const;

    // The atlas at magnification 1: with everything the view draws, or only the glyph bitmaps over
    // transparency (the atlas picture the export writes).
    enum AtlasDrawing { Everything, GlyphsOnly };
    QImage renderAtlas(AtlasDrawing drawing = Everything) const;

    // The pointer over the atlas in atlas pixels, cut to integers; 0, 0 outside the view.
    int mouseInEditorX() const { return m_mouseX; }
    int mouseInEditorY() const { return m_mouseY; }

Q_SIGNALS:
    void pointerPositionChanged(int x, int y);
    // A dropped file could not become a glyph's picture: the reason, for the alert.
    void dropRefused(const QString& reason);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What one paint reads from the settings, once.
    struct DrawingOptions {
        double magnification = 1;
        bool decorated = true; // selection, bounds and marks (AtlasDrawing::Everything)
        Color background;
        bool showAllBounds = false;
        bool showSubstitutedGlyphs = false;
    };
    void paintAtlas(QPainter& painter, double magnification, const QRectF& exposedAtlasRect,
                    AtlasDrawing drawing = Everything) const;
    // `frame` is the record's frame in the widget's atlas coordinates (y down).
    void paintRecord(QPainter& painter, const GlyphImageView& record, const QRectF& frame,
                     const DrawingOptions& options) const;
    void paintBox(QPainter& painter, const GlyphImageView& record, const QRectF& box, const DrawingOptions& options) const;
    void atlasSizeChanged();
    void setPointerPosition(int x, int y);
    // The first picture file of a drag, when the drag carries one.
    static QString droppedPicturePath(const QMimeData* data);

    MyDocument& m_document;
    DocumentGlyphCache& m_cache;
    QPointer<MagnifyingScrollView> m_scrollView;
    QImage m_checkers;
    int m_mouseX = 0;
    int m_mouseY = 0;
};

} // namespace lk
