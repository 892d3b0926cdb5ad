// A contact sheet of one glyph under every effect, for looking at rather than
// asserting: run with LETTERKILN_CONTACT_SHEET=<file.png> to write it.

#include "GlyphImageViewTestSupport.h"

#include "platform/FontService.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace lk {
namespace {

using test::setColor;
using test::setGradient;

// With the label strip below it, a cell takes 120 x 122 pixels of the sheet.
constexpr int kCellWidth = 120;
constexpr int kCellHeight = 100;
constexpr int kLabelHeight = 22;
constexpr int kColumns = 4;

Font dejaVuSans(double size)
{
    const QList<Font> fonts = FontService::fontsFromFile(
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), size);
    // An empty list becomes a default Font, which the test's isNull check is there to catch.
    return fonts.isEmpty() ? Font() : fonts.first();
}

// One square of the sheet: its caption and a complete set of attributes, independent of the other
// cells.
struct Cell {
    QString label;
    SettingsDictionary attributes;
};

// Gives the effects their colours, sizes and offsets but switches on only the fill. A cell can
// then show an effect by setting its flag, and two cells differ only in what they change.
SettingsDictionary baseStyle()
{
    SettingsDictionary d;
    d.setBoolValue(true, QStringLiteral("textureAntiAliasing"));
    d.setIntValue(2, QStringLiteral("glyphPadding"));
    d.setBoolValue(true, QStringLiteral("fill"));
    setColor(d, "fillColor", Color{1.0, 0.78, 0.25, 1});
    setGradient(d, "fillGradient", test::twoStopGradient(Color{1.0, 0.95, 0.4, 1}, Color{0.85, 0.15, 0.1, 1}));
    setColor(d, "outlineColor", Color{0.1, 0.2, 0.6, 1});
    setGradient(d, "outlineGradient", test::twoStopGradient(Color{0.2, 0.9, 1.0, 1}, Color{0.1, 0.1, 0.5, 1}));
    d.setFloatValue(2, QStringLiteral("outlineWidth"));
    d.setIntValue(1, QStringLiteral("outlineJoinStyle"));
    d.setIntValue(4, QStringLiteral("outlineMitreLimit"));
    setColor(d, "shadowColor", Color{0, 0, 0, 0.7});
    d.setFloatValue(4, QStringLiteral("shadowOffsetX"));
    d.setFloatValue(-4, QStringLiteral("shadowOffsetY"));
    d.setFloatValue(4, QStringLiteral("shadowBlurRadius"));
    setColor(d, "innerShadowColor", Color{0.3, 0.05, 0, 0.9});
    d.setFloatValue(1, QStringLiteral("innerShadowOffsetX"));
    d.setFloatValue(-2, QStringLiteral("innerShadowOffsetY"));
    d.setFloatValue(2, QStringLiteral("innerShadowBlurRadius"));
    setColor(d, "textureAtlasBackgroundColor", Color{0.25, 0.35, 0.3, 1});
    return d;
}

// Diagonal stripes that join up when the tile repeats: the pattern has a period of 8, the same as
// the side. At y = 0, x = 7 ends a yellow stripe, and x = 0 of the next tile starts a red one just
// as x = 8 would.
Image stripeTile()
{
    QImage tile(8, 8, QImage::Format_RGBA8888);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixelColor(x, y, (x + y) % 8 < 4 ? QColor(230, 60, 90) : QColor(250, 220, 120));
    return Image(tile);
}

std::vector<Cell> cells()
{
    // Each call starts from a fresh base style, so a change made for one cell can't leak into the
    // next.
    const auto with = [](const QString& label, auto change) {
        SettingsDictionary d = baseStyle();
        change(d);
        return Cell{label, d};
    };
    // Going by the labels below, style 0 is centred, 1 inside and 2 outside, and fill type 0 is
    // the plain colour and 1 the gradient. The inner lambda copies both numbers.
    const auto outline = [&](const QString& label, int style, int fillType) {
        return with(label, [=](SettingsDictionary& d) {
            d.setBoolValue(true, QStringLiteral("outline"));
            d.setIntValue(style, QStringLiteral("outlineStyle"));
            d.setIntValue(fillType, QStringLiteral("outlineFillType"));
        });
    };
    // The order here is the order on the sheet, left to right and then down, four to a row. An
    // entry added in the middle moves all later ones along.
    return {
        with(QStringLiteral("plain fill"), [](SettingsDictionary&) {}),
        with(QStringLiteral("gradient fill"), [](SettingsDictionary& d) { d.setIntValue(1, QStringLiteral("fillType")); }),
        with(QStringLiteral("pattern fill"),
             [](SettingsDictionary& d) {
                 // The base style holds no fillImage, so this cell has to supply the picture along
                 // with the fill type that uses it.
                 d.setIntValue(2, QStringLiteral("fillType"));
                 d.setValue(QStringLiteral("fillImage"), QVariant::fromValue(stripeTile()));
             }),
        with(QStringLiteral("aliased"),
             [](SettingsDictionary& d) { d.setBoolValue(false, QStringLiteral("textureAntiAliasing")); }),
        outline(QStringLiteral("centred outline"), 0, 0),
        outline(QStringLiteral("inside outline"), 1, 0),
        outline(QStringLiteral("outside outline"), 2, 0),
        with(QStringLiteral("outline, no fill"),
             [](SettingsDictionary& d) {
                 // The base style turns the fill on, so it has to be switched off explicitly to
                 // leave the outline alone.
                 d.setBoolValue(false, QStringLiteral("fill"));
                 d.setBoolValue(true, QStringLiteral("outline"));
             }),
        outline(QStringLiteral("centred gradient"), 0, 1),
        outline(QStringLiteral("inside gradient"), 1, 1),
        outline(QStringLiteral("outside gradient"), 2, 1),
        with(QStringLiteral("background"),
             [](SettingsDictionary& d) { d.setBoolValue(true, QStringLiteral("nonTransparentGlyphs")); }),
        with(QStringLiteral("drop shadow"), [](SettingsDictionary& d) { d.setBoolValue(true, QStringLiteral("shadow")); }),
        with(QStringLiteral("inner shadow"),
             [](SettingsDictionary& d) { d.setBoolValue(true, QStringLiteral("innerShadow")); }),
        with(QStringLiteral("all together"),
             [](SettingsDictionary& d) {
                 d.setIntValue(1, QStringLiteral("fillType"));
                 d.setBoolValue(true, QStringLiteral("outline"));
                 d.setIntValue(2, QStringLiteral("outlineStyle"));
                 d.setIntValue(1, QStringLiteral("outlineFillType"));
                 d.setBoolValue(true, QStringLiteral("shadow"));
                 d.setBoolValue(true, QStringLiteral("innerShadow"));
             }),
        with(QStringLiteral("all, background"),
             [](SettingsDictionary& d) {
                 // Unlike the cell before, this one leaves outlineFillType unset, so it does not
                 // ask for the gradient outline.
                 d.setIntValue(1, QStringLiteral("fillType"));
                 d.setBoolValue(true, QStringLiteral("outline"));
                 d.setIntValue(2, QStringLiteral("outlineStyle"));
                 d.setBoolValue(true, QStringLiteral("shadow"));
                 d.setBoolValue(true, QStringLiteral("innerShadow"));
                 d.setBoolValue(true, QStringLiteral("nonTransparentGlyphs"));
             }),
    };
}

// Text set from the font's outlines, baseline at `origin` (y down, as QPainter counts).
void drawLabel(QPainter& painter, const Font& font, const QString& text, QPointF origin)
{
    // The glyphs are gathered into one path and filled once at the end. Spacing comes from the
    // glyph advances alone, without kerning.
    QPainterPath path;
    double pen = 0;
    for (QChar c : text) {
        const quint16 glyph = font.glyphIndexForCharacter(c.unicode());
        QPainterPath outline = font.glyphOutline(glyph).toQPainterPath();
        // Font outlines have y pointing up, so the matrix negates y and then moves the glyph to
        // the pen. With the origin at (8, 115) and the pen at 10, the outline point (3, 8) lands
        // at (21, 107).
        path.addPath(QTransform(1, 0, 0, -1, origin.x() + pen, origin.y()).map(outline));
        pen += font.glyphAdvance(glyph);
    }
    painter.fillPath(path, QColor(30, 30, 30));
}

TEST(GlyphImageViewContactSheet, WritesTheSheetWhenAsked)
{
    const QString path = qEnvironmentVariable("LETTERKILN_CONTACT_SHEET");
    // Without the variable the test is skipped before any font is loaded, so ordinary runs write
    // nothing.
    if (path.isEmpty())
        GTEST_SKIP() << "set LETTERKILN_CONTACT_SHEET to the PNG file to write";
    const Font glyphFont = dejaVuSans(64);
    const Font labelFont = dejaVuSans(12);
    ASSERT_FALSE(glyphFont.isNull());

    const std::vector<Cell> sheetCells = cells();
    // Rounds up so that a partly filled last row still gets its space: 16 cells give 19 / 4 = 4
    // rows, and 17 would give 5.
    const int rows = int(sheetCells.size() + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kCellWidth, rows * (kCellHeight + kLabelHeight), QImage::Format_RGBA8888_Premultiplied);
    QPainter painter(&sheet);
    // A new QImage holds uninitialised pixels, and the label strips are not painted by the cell
    // backgrounds, so the whole sheet is filled first.
    sheet.fill(QColor(250, 250, 250));
    for (size_t i = 0; i < sheetCells.size(); ++i) {
        // Cell 6 falls in column 2 of row 1, so its corner is at (240, 122).
        const int left = int(i % kColumns) * kCellWidth;
        const int top = int(i / kColumns) * (kCellHeight + kLabelHeight);
        // A checkerboard under each glyph makes transparent and half-transparent pixels visible.
        // Both cell sides are multiples of 10, so the squares end exactly at the cell's edge.
        for (int y = 0; y < kCellHeight; y += 10)
            for (int x = 0; x < kCellWidth; x += 10)
                painter.fillRect(left + x, top + y, 10, 10,
                                 ((x + y) / 10) % 2 ? QColor(200, 200, 200) : QColor(245, 245, 245));

        // A new record is made for each cell, so no state carries over from the effect before. The
        // glyph info is updated first, then the image is generated from the cell's attributes, and
        // render.image is read only after updateGlyphImage.
        GlyphImageView record(glyphFont.glyphIndexForCharacter(u'g'), quint16('g'), QStringLiteral("g"), glyphFont);
        record.updateGlyphInfo();
        record.generateGlyphImageWithAttributes(sheetCells[i].attributes);
        record.updateGlyphImage();
        // A failure ends the test here, before the sheet is saved, and the label tells which
        // effect gave no image.
        ASSERT_FALSE(record.render.image.isNull()) << sheetCells[i].label.toStdString();
        const QImage& glyph = record.render.image.pixels();
        // Centres the bitmap in the cell, so 60 pixels of width leave 30 on each side. Nothing
        // clips it: a bitmap larger than the cell gets a negative offset and runs into its
        // neighbours.
        painter.drawImage(left + (kCellWidth - glyph.width()) / 2, top + (kCellHeight - glyph.height()) / 2, glyph);
        // The bitmap's edge, to show the room each effect takes.
        painter.setPen(QColor(0, 120, 255, 120));
        // A one-pixel pen draws a rectangle one pixel wider and higher than the size given, so one
        // is taken off to keep the frame on the bitmap's outermost pixels.
        painter.drawRect(left + (kCellWidth - glyph.width()) / 2, top + (kCellHeight - glyph.height()) / 2,
                         glyph.width() - 1, glyph.height() - 1);
        // The baseline sits 15 pixels into the 22-pixel strip, which leaves 7 below it for
        // descenders.
        drawLabel(painter, labelFont, sheetCells[i].label, QPointF(left + 8, top + kCellHeight + 15));
    }
    // Painting is finished before the image is read for saving.
    painter.end();
    ASSERT_TRUE(sheet.save(path, "png"));
}

} // namespace
} // namespace lk
