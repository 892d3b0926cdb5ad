// The live atlas follows the style panel: what the controls change is what the glyphs show.
#include "render/widgets/StyleFixture.h"
#include "workspace/GlyphCacheTestSupport.h"

#include "render/CheckersImage.h"
#include "render/widgets/ColorConversion.h"
#include "render/widgets/QMColorWell.h"
#include "render/widgets/QMGradientEditorView.h"
#include "workspace/DocumentGlyphCache.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>

using namespace lk;
using namespace lk::test;

namespace {

// The first pixel of the glyph's bitmap, in rows from the top, of exactly this opaque colour.
std::optional<QPoint> firstPixelOf(const QImage& bitmap, QColor color)
{
    // The match is exact, including alpha, so blended edge pixels are passed over and the point
    // found lies in the solid fill.
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.pixel(x, y) == color.rgba())
                return QPoint(x, y);
    return std::nullopt;
}

int pixelsNear(const QImage& bitmap, QColor color)
{
    // Only fully opaque pixels count, and each channel may differ by up to 7, which allows for
    // rounding in the rendering.
    int count = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const QColor pixel = bitmap.pixelColor(x, y);
            count += pixel.alpha() == 255 && std::abs(pixel.red() - color.red()) < 8 &&
                     std::abs(pixel.green() - color.green()) < 8 && std::abs(pixel.blue() - color.blue()) < 8;
        }
    return count;
}

// The colours of the topmost and the bottommost opaque pixel (the first of their rows).
std::pair<QColor, QColor> opaqueEnds(const QImage& bitmap)
{
    // An invalid QColor means that no opaque pixel has been met. The top is set once, while the
    // bottom is overwritten by each later row that has one; if the bitmap has none, both come back
    // invalid.
    QColor top;
    QColor bottom;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const QColor pixel = bitmap.pixelColor(x, y);
            if (pixel.alpha() < 255)
                continue;
            if (!top.isValid())
                top = pixel;
            bottom = pixel;
            break;
        }
    }
    return {top, bottom};
}

} // namespace

// Drives the style controls of a real window with clicks and keys, then reads the bitmaps that the
// document's glyph cache holds. Each test follows the same path: change a control, wait with
// settle() until the cache is idle, and fetch the bitmap again with bitmapOf(). Reading before the
// cache has settled could return the glyph in its earlier style. Expected colours are either set
// by the test itself or read from the project settings, so the checks compare what the panel says
// with what was drawn.
class AtlasFollowsStyleTest : public QObject {
    Q_OBJECT

private:
    MainWindow* m_window = nullptr;

    DocumentGlyphCache& cache() { return m_window->document().glyphCache(); }
    // The wait keeps the event loop running, so queued work can finish, and gives up with false
    // after 20 seconds.
    bool settle() { return QTest::qWaitFor([this] { return cache().isIdle(); }, 20000); }
    QImage bitmapOf(const QString& character)
    {
        const DocumentGlyphCache::Record record = recordFor(cache(), character);
        // ARGB32 is not premultiplied, so colours can be compared directly. A character without a
        // record gives a null image.
        return record ? record->render.image.pixels().convertToFormat(QImage::Format_ARGB32) : QImage();
    }
    QColorDialog* colorPanel() { return m_window->findChild<QColorDialog*>(QStringLiteral("colorPanel")); }

private Q_SLOTS:
    void init()
    {
        // Every test gets a fresh window, and the check on "a" makes sure that there is a drawn
        // glyph to compare before any control is touched.
        m_window = openStyleFixture();
        QVERIFY(m_window);
        QVERIFY(settle());
        QVERIFY(!bitmapOf(QStringLiteral("a")).isNull());
    }

    void cleanup() { closeWindowsUnsaved(); }

    void aGlyphPixelTakesTheFillColourPickedInTheWell()
    {
        // The point is remembered from the white glyph and read again after the change, so the
        // test shows that this very pixel was recoloured.
        const std::optional<QPoint> inside = firstPixelOf(bitmapOf(QStringLiteral("a")), Qt::white);
        QVERIFY(inside);
        // The click comes first because it ties the colour panel to this well; the colour set next
        // then goes to the fill.
        QTest::mouseClick(findIn<QMColorWell>(m_window, QStringLiteral("fillColorWell")), Qt::LeftButton);
        colorPanel()->setCurrentColor(QColor(255, 0, 0));
        QVERIFY(settle());
        QCOMPARE(bitmapOf(QStringLiteral("a")).pixelColor(*inside), QColor(255, 0, 0));
    }

    void anOutlineAppearsWhenItIsSwitchedOn()
    {
        const QColor outline = toQColor(setting(m_window, QStringLiteral("outlineColor")).value<Color>());
        const QImage before = bitmapOf(QStringLiteral("a"));
        // No pixel may be near the outline colour beforehand, otherwise the count afterwards would
        // prove nothing.
        QCOMPARE(pixelsNear(before, outline), 0);
        clickCheckBox(findIn<QCheckBox>(m_window, QStringLiteral("outline")));
        QVERIFY(settle());
        const QImage after = bitmapOf(QStringLiteral("a"));
        QVERIFY(pixelsNear(after, outline) > 20);
        // An outline outside the edge makes the bitmap larger.
        QVERIFY(after.width() > before.width());
    }

    void aPictureFillWithoutAPictureDrawsTheCheckersUnderItsOutline()
    {
        clickCheckBox(findIn<QCheckBox>(m_window, QStringLiteral("outline")));
        QVERIFY(settle());
        auto* kind = findIn<QComboBox>(m_window, QStringLiteral("fillType"));
        kind->setFocus();
        // Each key press moves the combo box one entry down, so two presses lead from fill type 0
        // to 2.
        QTest::keyClick(kind, Qt::Key_Down);
        QTest::keyClick(kind, Qt::Key_Down);
        QCOMPARE(setting(m_window, QStringLiteral("fillType")), QVariant(2));
        QVERIFY(settle());
        QCOMPARE(setting(m_window, QStringLiteral("fillImage")).value<Image>(), checkersImage());
        const QImage bitmap = bitmapOf(QStringLiteral("b"));
        // The checkers are made of this grey and white, and both have to show along with the
        // outline, so neither layer may hide the other.
        QVERIFY(pixelsNear(bitmap, QColor(204, 204, 204)) > 20);
        QVERIFY(pixelsNear(bitmap, Qt::white) > 20);
        const QColor outline = toQColor(setting(m_window, QStringLiteral("outlineColor")).value<Color>());
        QVERIFY(pixelsNear(bitmap, outline) > 20);
    }

    void theGradientTheEditorShowsIsTheGradientTheGlyphsGet()
    {
        auto* kind = findIn<QComboBox>(m_window, QStringLiteral("fillType"));
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_Down);
        QVERIFY(settle());
        // At angle 0 the first stop (red) is at the top of the glyph, the last (blue) at the bottom.
        const auto [top, bottom] = opaqueEnds(bitmapOf(QStringLiteral("b")));
        // The outermost opaque rows lie slightly inside the gradient's span and are not pure red
        // or blue, hence limits of 200 and 55 instead of exact colours.
        QVERIFY(top.red() > 200 && top.blue() < 55);
        QVERIFY(bottom.blue() > 200 && bottom.red() < 55);

        // Recolour the first stop green in the colour panel: the glyphs follow.
        auto* editor = findIn<QMGradientEditorView>(m_window, QStringLiteral("fillGradientEditor"));
        // Clicking the stop at location 0 selects it, and the colour panel then recolours the
        // selected stop. The last stop must stay blue, which the check on the bottom pixel covers.
        QTest::mouseClick(editor, Qt::LeftButton, {}, downward(editor, editor->viewPointFromGradientLocation(0)));
        QCOMPARE(editor->selectedStopIndex(), 0);
        colorPanel()->setCurrentColor(QColor(0, 255, 0));
        QVERIFY(settle());
        const auto [greenTop, blueBottom] = opaqueEnds(bitmapOf(QStringLiteral("b")));
        QVERIFY(greenTop.green() > 200 && greenTop.red() < 55);
        QVERIFY(blueBottom.blue() > 200 && blueBottom.red() < 55);
    }
};

LK_REGISTER_QT_TEST(AtlasFollowsStyleTest);

#include "AtlasFollowsStyleTest.moc"
