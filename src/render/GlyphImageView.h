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

#include <QImage>
#include <QString>
#include <QtGlobal>

namespace lk {

struct GlyphRenderAttributes;

// Which glyph the record shows and what the font says of it: set when the glyph is resolved and
// by updateGlyphInfo, never by a render.
struct GlyphSource {
    quint16 glyph = 0;
    char32_t charID = 0; // the code point
    QString character;
    Font currentFont;
    // The glyph comes from another font than the project's.
    bool substitute = false;
    // The glyph's own colours, when its font gives it some; the outline below is then its shape.
    std::shared_ptr<const ColorGlyph> colorGlyph;
    // The outline, moved so that its bounding box's rounded corner is the origin.
    BezierPath glyphPath;
    // The outline's bounds as the font gives them, its baseline and its unrounded left bearing.
    Rect originalMetrics;
    double baseline = 0;
    float originalXOffset = 0;
};

// Where the picture sits relative to the pen position and the baseline, and how far the pen moves:
// read from the font, then from each published render or the user's picture.
struct GlyphBox {
    Rect metrics;
    double width = 0;
    double height = 0;
    double xAdvance = 0;
    double xOffset = 0;
    double yOffset = 0;
};

// What the user changed of this glyph: the deltas the control file adds to the box, and whether
// a picture of the user's replaces the rendered glyph (the picture itself is the render's image).
struct GlyphAdjustments {
    double xAdvanceDelta = 0;
    double xOffsetDelta = 0;
    double yOffsetDelta = 0;
    bool manualImage = false;
};

// What the last render made, and the picture it published (or the user's picture).
struct GlyphRenderResult {
    // The drop shadow the render made room for.
    bool glyphShadow = false;
    float shadowOffsetX = 0;
    float shadowOffsetY = 0;
    float shadowBlurRadius = 0;
    float requiredSizeWidth = 0;
    float requiredSizeHeight = 0;
    // The outline moved to its place in the bitmap.
    BezierPath currentGlyphPath;
    // The painted bitmap and its rectangle, until updateGlyphImage publishes them.
    Image scratchImage;
    Rect clippedRect;
    // Room at the left and the bottom of the last bitmap that the published offsets count: the
    // drop shadow's, when the render made room for it, and whatever more the ink needed. Padding,
    // the one-pixel lead and the outline's room are left to the consumers.
    Point offsetRoom;
    // The last render was refused because its bitmap would have exceeded the limits.
    bool refusedAsTooLarge = false;
    // The published picture.
    Image image;
    // After a render with a distance field: the field itself, straight RGBA (`image` holds it
    // premultiplied, which keeps an mtsdf's colour only where its alpha is whole). Null otherwise.
    QImage fieldImage;
};

// The record's place in the atlas (its frame, bottom-left origin), and the bitmap bounds the frame
// was last sized for: a published picture of another size sets sizeChanged, so that a layout runs.
struct GlyphAtlasPlacement {
    Rect frame;
    Rect glyphImageBounds;
    bool sizeChanged = false;
};

// The window's copy of the render's `image` in the pixel order screens are painted in (ARGB32
// premultiplied), made where the glyph rendered, and the `cacheKey()` of the picture it was made
// from: a window paints hundreds of glyphs at a time, and converting each one as it is drawn cost
// more than the drawing. Anything else changes `image` only, so a copy whose key no longer matches
// is ignored. Empty outside the window.
struct GlyphScreenCopy {
    QImage screenImage;
    qint64 screenImageSource = 0;
};

class GlyphImageView {
public:
    GlyphImageView(quint16 glyph, char32_t charID, const QString& character, const Font& font);

    // Reads the outline and metrics of the glyph from the font. Call once after creation and
    // again when the font or the glyph index changes.
    void updateGlyphInfo();
    // The same read through `sameFace`, the record's font opened for the calling thread alone.
    void updateGlyphInfo(const Font& sameFace);
    // The part of updateGlyphInfo after the font was read: takes the outline (starting with a move
    // to the glyph origin), its bounding rectangle and its advance, all in points.
    void setGlyphOutline(BezierPath outline, const Rect& bounds, double advance);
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

    // The record's parts, public as the system reads and writes them directly. Each hand-off
    // (a resolved glyph taken over, a worker's render published) copies whole parts.
    GlyphSource source;
    GlyphBox box;
    GlyphAdjustments adjustments;
    GlyphRenderResult render;
    GlyphAtlasPlacement placement;
    GlyphScreenCopy screen;
    // The glyph selected in the atlas view draws its bounds.
    bool selected = false;

private:
    // The render of a distance field in place of the styled glyph.
    void generateDistanceField(const GlyphRenderAttributes& styled);
    // The size worked out is within the limits above (refusedAsTooLarge is set otherwise) and holds
    // at least one pixel; a bitmap that fails either is dropped.
    bool keepsBitmapWithinLimits();
    // The shadows one render hands to the graphics context.
    Shadow letterShadow;
    Shadow innerLetterShadow;

    // Works out the bitmap size and moves currentGlyphPath to its place in it.
    void placeGlyphInBitmap(const GlyphRenderAttributes& a);
    // Grows the bitmap where what is drawn would reach past it, given the room the outline style
    // planned beyond the glyph's edge at the left/bottom and at the right/top.
    void growBitmapForInk(const GlyphRenderAttributes& a, double plannedNear, double plannedFar);
    // Creates the bitmap of requiredSizeWidth x requiredSizeHeight pixels and paints every layer.
    void paintGlyph(const GlyphRenderAttributes& a);
    // The fill's anti-aliasing decides how an outside band meets the fill.
    void drawOutlineWithAttributes(const GlyphRenderAttributes& a, GraphicsContext& context, bool fillAntialiased);
    // Paints the glyph's own colours where the fill would go, placed as the outline is.
    void drawColorGlyph(const GlyphRenderAttributes& a, GraphicsContext& context);
    void drawInnerShadow(Shadow& shadow, Point offset, double blurRadius, const Color& color,
                         GraphicsContext& context, InsideShape where);
};

} // namespace lk
