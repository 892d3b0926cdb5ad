#pragma once
// One rendered glyph: its character, glyph index and font, the outline and
// font metrics read from the font, the user's per-glyph adjustments, and after
// a render the styled bitmap with the offsets that place it relative to the pen
// position and the baseline.
//
// A record renders only itself into its own bitmap. After updateGlyphInfo has
// read the outline, a render touches nothing but the record and the read-only
// attributes, so records can render on worker threads side by side.

#include "platform/BezierPath.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "platform/GraphicsContext.h"
#include "platform/Image.h"
#include "project/SettingsDictionary.h"
#include "render/PathAdditions.h"

#include <QString>
#include <QtGlobal>

namespace lk {

struct GlyphRenderAttributes;

class GlyphImageView {
public:
    GlyphImageView(quint16 glyph, quint16 charID, const QString& character, const Font& font);

    // Reads the outline and metrics of the glyph from the font. Call once after creation and
    // again when the font or the glyph index changes.
    void updateGlyphInfo();
    // The part of updateGlyphInfo after the font was read: takes the outline (starting with a move
    // to the glyph origin), its bounding rectangle and its advance, all in points.
    void setGlyphOutline(const BezierPath& outline, const Rect& bounds, double advance);
    // Paints the glyph with the style attributes into a new bitmap held by the scratch image.
    // A bitmap beyond the limits below is refused: nothing is drawn and refusedAsTooLarge is set.
    void generateGlyphImageWithAttributes(const SettingsDictionary& attributes);
    // The same with the attributes already read, for a caller that renders many records with one set.
    void generateGlyphImageWithAttributes(const GlyphRenderAttributes& attributes);
    // Publishes the last render: image, size, offsets, metrics.
    void updateGlyphImage();

    // Room for a drop shadow: origin = shift of the drawing, size = the grown bitmap.
    static Rect calculateShadowWithXoffset(float xOffset, float yOffset, float blurRadius, Size size);

    // Manual pictures: the user's image replaces the rendered glyph.
    // Reads the picture (one point per pixel); false when nothing could be read.
    bool loadImageNamed(const QString& path);
    void updatesForManualImage();

    // Larger bitmaps would cost more memory than any atlas can use.
    static constexpr double kMaxBitmapSide = 16384;
    static constexpr double kMaxBitmapPixels = 64.0 * 1024 * 1024;

    // Fields, public as the system reads and writes them directly.
    bool selected = false;
    bool substitute = false;
    bool manualImage = false;
    bool sizeChanged = false;
    bool glyphShadow = false;
    quint16 glyph = 0;
    quint16 charID = 0;
    float requiredSizeWidth = 0;
    float requiredSizeHeight = 0;
    float originalXOffset = 0;
    float shadowOffsetX = 0;
    float shadowOffsetY = 0;
    float shadowBlurRadius = 0;
    Font currentFont;
    QString character;
    double width = 0;
    double height = 0;
    double xAdvance = 0;
    double xOffset = 0;
    double yOffset = 0;
    double xAdvanceDelta = 0;
    double xOffsetDelta = 0;
    double yOffsetDelta = 0;
    Image image;
    Shadow letterShadow;
    Shadow innerLetterShadow;
    Image scratchImage;
    BezierPath glyphPath;
    BezierPath currentGlyphPath;
    double baseline = 0;
    Rect metrics;
    Rect glyphImageBounds;
    Rect clippedRect;
    Rect originalMetrics;
    // The record's place in the atlas (its frame), bottom-left origin.
    Rect frame;
    // The last render was refused because its bitmap would have exceeded the limits.
    bool refusedAsTooLarge = false;
    // Room at the left and the bottom of the last bitmap that the published offsets count: the
    // drop shadow's, when the render made room for it, and whatever more the ink needed. Padding,
    // the one-pixel lead and the outline's room are left to the consumers.
    Point offsetRoom;
    // The window's copy of `image` in the pixel order screens are painted in (ARGB32 premultiplied),
    // made where the glyph rendered, and the `cacheKey()` of the picture it was made from: a window
    // paints hundreds of glyphs at a time, and converting each one as it is drawn cost more than
    // the drawing. Anything else changes `image` only, so a copy whose key no longer matches is
    // ignored. Empty outside the window.
    QImage screenImage;
    qint64 screenImageSource = 0;

private:
    // Works out the bitmap size and moves currentGlyphPath to its place in it.
    void placeGlyphInBitmap(const GlyphRenderAttributes& a);
    // Grows the bitmap where what is drawn would reach past it, given the room the outline style
    // planned beyond the glyph's edge at the left/bottom and at the right/top.
    void growBitmapForInk(const GlyphRenderAttributes& a, double plannedNear, double plannedFar);
    // Creates the bitmap of requiredSizeWidth x requiredSizeHeight pixels and paints every layer.
    void paintGlyph(const GlyphRenderAttributes& a);
    // The fill's anti-aliasing decides how an outside band meets the fill.
    void drawOutlineWithAttributes(const GlyphRenderAttributes& a, GraphicsContext& context, bool fillAntialiased);
    void drawInnerShadow(Shadow& shadow, Point offset, double blurRadius, const Color& color,
                         GraphicsContext& context, InsideShape where);
};

} // namespace lk
