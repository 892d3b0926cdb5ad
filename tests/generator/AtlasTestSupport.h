#pragma once
// Generators and glyph records for the layout, atlas and export tests. Records are made by
// hand (sizes, images, offsets set directly) so the tests do not depend on the renderer.

#include "generator/GlyphGenerator.h"
#include "platform/Color.h"
#include "platform/FontService.h"
#include "platform/Image.h"
#include "project/SettingsDictionary.h"

#include <QImage>
#include <QVariant>
#include <memory>

namespace lk::test {

inline QString dejaVuSansPath()
{
    return QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

inline Font dejaVuSans(double pointSize)
{
    const QList<Font> fonts = FontService::fontsFromFile(dejaVuSansPath(), pointSize);
    return fonts.isEmpty() ? Font() : fonts.first();
}

// The smallest project a generator accepts: a font that is present, the four colours the
// renderer needs, no characters.
inline SettingsDictionary minimalProject(double pointSize = 32)
{
    FontService::registerFontFile(dejaVuSansPath());
    const Font font = dejaVuSans(pointSize);
    SettingsDictionary settings;
    settings.setValue(QStringLiteral("currentFont"), QVariant::fromValue(font));
    settings.setValue(QStringLiteral("currentFontName"), font.familyName());
    settings.setIntValue(qint64(pointSize), QStringLiteral("currentFontSize"));
    settings.setValue(QStringLiteral("includedGlyphs"), QString());
    settings.setValue(QStringLiteral("fillColor"), QVariant::fromValue(Color::white()));
    settings.setValue(QStringLiteral("outlineColor"), QVariant::fromValue(Color::black()));
    settings.setValue(QStringLiteral("shadowColor"), QVariant::fromValue(Color::black()));
    settings.setValue(QStringLiteral("textureAtlasBackgroundColor"), QVariant::fromValue(Color{0, 0, 1, 1}));
    return settings;
}

inline std::unique_ptr<GlyphGenerator> makeGenerator(const SettingsDictionary& settings = minimalProject())
{
    return std::make_unique<GlyphGenerator>(settings);
}

// A record of the given size as the renderer leaves it: size, frame size and bounds agree.
inline GlyphImageView& addRecord(GlyphGenerator& generator, quint16 charID, double width, double height,
                                 const Font& font = Font())
{
    generator.glyphArray.push_back(std::make_unique<GlyphImageView>(quint16(0), charID, QString(QChar(charID)), font));
    GlyphImageView& record = *generator.glyphArray.back();
    record.box.width = width;
    record.box.height = height;
    record.placement.frame = Rect(0, 0, width, height);
    record.placement.glyphImageBounds = Rect(0, 0, width, height);
    record.render.clippedRect = Rect(0, 0, width, height);
    return record;
}

inline Image solidImage(int width, int height, QColor color)
{
    QImage pixels(width, height, QImage::Format_RGBA8888_Premultiplied);
    pixels.fill(color);
    return Image(pixels);
}

// Gives the record a bitmap of its own size in one colour.
inline void paintRecord(GlyphImageView& record, QColor color)
{
    record.render.image = solidImage(int(record.box.width), int(record.box.height), color);
}

} // namespace lk::test
