// The colour glyphs of a font: layers from its COLR and CPAL tables, pictures from its colour
// bitmap strike.

#include "platform/Font.h"

#include "platform/AlphaContour.h"
#include "platform/FontFace.h"

#include FT_COLOR_H

#include <QPainterPath>
#include <cstring>

namespace lk {

namespace {

// No real glyph has near this many layers or pixels; a font claiming more is not trusted.
constexpr int kMaxLayers = 1024;
constexpr int kMaxStrikePixelsASide = 1024;

struct LayerRef {
    FT_UInt glyph = 0;
    std::optional<Color> color;
};

// The layers of a COLR version 0 glyph, in drawing order, with their palette colours.
std::vector<LayerRef> colorLayers(FT_Face face, FT_UInt glyph)
{
    std::vector<LayerRef> layers;
    FT_Color* palette = nullptr;
    FT_Palette_Data data;
    if (FT_Palette_Data_Get(face, &data) != 0 || data.num_palettes == 0 || FT_Palette_Select(face, 0, &palette) != 0)
        palette = nullptr;
    FT_LayerIterator iterator{};
    FT_UInt layerGlyph = 0, colorIndex = 0;
    while (layers.size() < size_t(kMaxLayers)
           && FT_Get_Color_Glyph_Layer(face, glyph, &layerGlyph, &colorIndex, &iterator)) {
        LayerRef layer{layerGlyph, std::nullopt};
        // 0xFFFF names the colour of the text; an index past the palette is read the same way.
        if (palette && colorIndex != 0xFFFF && colorIndex < data.num_palette_entries) {
            const FT_Color& c = palette[colorIndex];
            layer.color = Color{c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0};
        }
        layers.push_back(layer);
    }
    return layers;
}

} // namespace

bool Font::hasColorGlyphs() const { return m_face && m_face->info().colorGlyphs; }

std::shared_ptr<const ColorGlyph> Font::colorGlyph(quint16 glyph) const
{
    if (!hasColorGlyphs() || glyph >= glyphCount())
        return nullptr;
    auto made = std::make_shared<ColorGlyph>();

    std::vector<LayerRef> layers;
    {
        auto guard = m_face->lock();
        layers = colorLayers(m_face->face(), glyph);
    }
    if (!layers.empty()) {
        QPainterPath all;
        all.setFillRule(Qt::WindingFill);
        for (const LayerRef& layer : layers) {
            BezierPath path = glyphOutline(quint16(layer.glyph));
            all.addPath(path.toQPainterPath());
            made->layers.push_back({std::move(path), layer.color});
        }
        // One outline around the layers together: where they overlap, an outline drawn outside
        // the shape must not see the edges of the layer below.
        made->shape = BezierPath::fromQPainterPath(all.simplified());
        return made;
    }

    const int strike = m_face->info().colorStrike;
    if (strike < 0)
        return nullptr;
    QImage picture;
    Rect placed;
    {
        auto guard = m_face->lock();
        FT_Face face = m_face->face();
        if (FT_Select_Size(face, strike) != 0 || FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0)
            return nullptr;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0
            || bitmap.width > unsigned(kMaxStrikePixelsASide) || bitmap.rows > unsigned(kMaxStrikePixelsASide))
            return nullptr;
        // FreeType gives premultiplied blue, green, red, alpha bytes: Qt's ARGB32 in memory.
        picture = QImage(int(bitmap.width), int(bitmap.rows), QImage::Format_ARGB32_Premultiplied);
        for (unsigned row = 0; row < bitmap.rows; ++row)
            std::memcpy(picture.scanLine(int(row)), bitmap.buffer + qsizetype(row) * bitmap.pitch, size_t(bitmap.width) * 4);
        // One strike pixel is one unit of the face.
        const double scale = pointSize() / double(m_face->info().unitsPerEm);
        placed = Rect(face->glyph->bitmap_left * scale, (face->glyph->bitmap_top - int(bitmap.rows)) * scale,
                      bitmap.width * scale, bitmap.rows * scale);
    }
    made->bitmap = Image(picture, placed.size);
    made->bitmapRect = placed;
    made->shape.moveTo({0, 0});
    made->shape.appendPath(alphaContour(picture, placed));
    return made;
}

} // namespace lk
