// A font file the user opens is rendered with the project's effects: its outlines go through
// filling, stroking and shadows, its metrics set line heights and offsets, its kern table
// becomes exported pairs. Whatever the file holds, generating a few glyphs of each face with an
// outline and both shadows, laying them out and building the export record must not crash or
// allocate without bound. Nothing is written to disk.

#include "export/ExportRecord.h"
#include "generator/GlyphGenerator.h"
#include "platform/Color.h"
#include "platform/FontService.h"

#include "FuzzInputFile.h"

#include <QString>
#include <cstdint>

namespace {

// A collection may claim thousands of faces; the first few show how the renderer copes.
constexpr qsizetype kMaxFacesGenerated = 2;

lk::SettingsDictionary projectWithEffects(const lk::Font& font)
{
    lk::SettingsDictionary settings;
    settings.setValue(QStringLiteral("currentFont"), QVariant::fromValue(font));
    settings.setValue(QStringLiteral("currentFontName"), font.familyName());
    settings.setIntValue(qint64(font.pointSize()), QStringLiteral("currentFontSize"));
    // Letters the subset seeds have, a pair that kerns, and a unit that no font maps.
    settings.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("AVa\u00E9\uFFFF"));
    settings.setBoolValue(true, QStringLiteral("autoSizeTextureAtlas"));
    settings.setIntValue(2, QStringLiteral("glyphPadding"));
    settings.setIntValue(2, QStringLiteral("textureAtlasSpacing"));
    settings.setBoolValue(true, QStringLiteral("textureAntiAliasing"));
    settings.setBoolValue(true, QStringLiteral("fill"));
    settings.setBoolValue(true, QStringLiteral("outline"));
    settings.setFloatValue(2, QStringLiteral("outlineWidth"));
    settings.setIntValue(2, QStringLiteral("outlineStyle"));
    settings.setBoolValue(true, QStringLiteral("shadow"));
    settings.setFloatValue(2, QStringLiteral("shadowBlurRadius"));
    settings.setFloatValue(1, QStringLiteral("shadowOffsetX"));
    settings.setFloatValue(-1, QStringLiteral("shadowOffsetY"));
    settings.setBoolValue(true, QStringLiteral("innerShadow"));
    settings.setFloatValue(1, QStringLiteral("innerShadowBlurRadius"));
    settings.setBoolValue(true, QStringLiteral("exportKerningInfo"));
    for (const char* key : {"fillColor", "outlineColor", "shadowColor", "innerShadowColor", "textureAtlasBackgroundColor"})
        settings.setValue(QLatin1String(key), QVariant::fromValue(lk::Color::rgba(200, 100, 50, 255)));
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static lk::fuzz::InputFile input(QStringLiteral(".ttf"));
    const QList<lk::Font> fonts = lk::FontService::fontsFromFile(input.write(data, size), 32);
    for (qsizetype i = 0; i < fonts.size() && i < kMaxFacesGenerated; ++i) {
        lk::GlyphGenerator generator(projectWithEffects(fonts[i]));
        generator.updateGlyphCache();
        generator.generateGlyphs();
        generator.layoutTextureAtlas();
        (void)generator.generateTextureAtlasWithOutline(false);
        (void)generator.buildExportRecord(QStringLiteral("/nonexistent/fuzz"), QStringLiteral("fuzz.fnt"));
    }
    return 0;
}
