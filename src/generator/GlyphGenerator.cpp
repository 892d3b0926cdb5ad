#include "generator/GlyphGenerator.h"

#include "generator/StandardOutput.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace lk {

namespace {

const char* yesNo(bool value)
{
    return value ? "YES" : "NO";
}

// Settings stored as integers are read truncated and kept within int.
int intSetting(const SettingsDictionary& settings, const QString& key)
{
    return truncateToInt32(double(settings.intValueForKey(key)));
}

} // namespace

GlyphGenerator::GlyphGenerator(const SettingsDictionary& projectDictionary)
{
    readFlagsAndFontKeys(projectDictionary);
    checkFontPresence();
    deriveGenerationSize(projectDictionary);
    readScaledSettings(projectDictionary);
    buildGlyphSet(projectDictionary);
    loadKerningTable();
    if (verbose)
        printVerboseReport();
}

void GlyphGenerator::generateGlyphOutput()
{
    updateGlyphCache();
    generateGlyphs();
    if (autoSizeTextureAtlas)
        setTextureAtlasSizeToFit();
    layoutTextureAtlas();
    exportWithFileName(exportPath);
}

void GlyphGenerator::readFlagsAndFontKeys(const SettingsDictionary& settings)
{
    verbose = settings.boolValueForKey(QStringLiteral("verbose"));
    pngOutline = settings.boolValueForKey(QStringLiteral("pngOutline"));
    substituteGlyphs = settings.boolValueForKey(QStringLiteral("substituteGlyphs"));
    manualFontSubstitution = settings.boolValueForKey(QStringLiteral("manualFontSubstitution"));
    subFontTitle = settings.stringForKey(QStringLiteral("subFontTitle"));
    autoSizeTextureAtlas = settings.boolValueForKey(QStringLiteral("autoSizeTextureAtlas"));
    npotTexture = settings.boolValueForKey(QStringLiteral("npotTexture"));
    exportKerningInfo = settings.boolValueForKey(QStringLiteral("exportKerningInfo"));

    currentFont = settings.objectForKey<Font>(QStringLiteral("currentFont")).value_or(Font());
    currentFontName = settings.stringForKey(QStringLiteral("currentFontName"));
    currentFontSize = intSetting(settings, QStringLiteral("currentFontSize"));
}

void GlyphGenerator::checkFontPresence() const
{
    // The workspace stores the family name; the command line stores the name as typed, so a
    // PostScript name given there counts as missing even though a font was found for it.
    const bool present = !currentFont.isNull()
        && (currentFontName == currentFont.displayName() || currentFontName == currentFont.familyName());
    if (present)
        return;
    if (substituteGlyphs) {
        printToStandardOutput(QStringLiteral("Font '%1' missing from system, substitute font will be used\n")
                                  .arg(currentFontName));
        return;
    }
    const QString message =
        QStringLiteral("Font '%1' missing from system and substitution is not switched on in the project\n")
            .arg(currentFontName);
    printToStandardOutput(message);
    std::fflush(stdout);
    throw FontMissingError(message.trimmed().toStdString());
}

void GlyphGenerator::deriveGenerationSize(const SettingsDictionary& settings)
{
    scale = 1.0f;
    int size = currentFontSize;
    // A size change that is not above zero cannot be generated and is ignored.
    if (settings.contains(QStringLiteral("newFontSize"))) {
        const int requested = intSetting(settings, QStringLiteral("newFontSize"));
        if (requested > 0) {
            size = requested;
            if (requested < currentFontSize) {
                scale = float(requested) / float(currentFontSize);
                currentFont = currentFont.withSize(requested);
            }
        }
    } else if (settings.contains(QStringLiteral("relativeFontSize"))) {
        const float relative = settings.floatValueForKey(QStringLiteral("relativeFontSize"));
        if (std::isfinite(relative) && relative > 0) {
            // Below 4 points glyphs are unreadable, so the font never gets smaller; the scale of
            // the pixel settings still follows the requested fraction.
            scale = relative;
            size = truncateToInt32(std::max(float(currentFontSize) * relative, 4.0f));
            currentFont = currentFont.withSize(size);
        }
    }
    newFontSize = size;
}

void GlyphGenerator::readScaledSettings(const SettingsDictionary& settings)
{
    const auto intTimesScale = [&](const char* key) {
        return float(settings.intValueForKey(QLatin1String(key))) * scale;
    };
    const auto floatTimesScale = [&](const char* key) {
        return settings.floatValueForKey(QLatin1String(key)) * scale;
    };
    const auto blur = [&](const char* key) { return roundHalfAwayFromZeroF(std::max(floatTimesScale(key), 0.0f)); };
    const auto offset = [&](const char* key) { return roundHalfAwayFromZeroF(floatTimesScale(key)); };
    const auto flag = [&](const char* key) { return settings.boolValueForKey(QLatin1String(key)); };
    const auto integer = [&](const char* key) { return intSetting(settings, QLatin1String(key)); };
    const auto color = [&](const char* key) { return settings.objectForKey<Color>(QLatin1String(key)); };
    const auto gradient = [&](const char* key) { return settings.objectForKey<Gradient>(QLatin1String(key)); };

    textureAtlasSpacing = truncateToInt32(intTimesScale("textureAtlasSpacing"));
    glyphPadding = truncateToInt32(intTimesScale("glyphPadding"));
    glyphFixedWidth = truncateToInt32(std::floor(intTimesScale("glyphFixedWidth")));
    outlineWidth = std::max(floatTimesScale("outlineWidth"), 0.0f);
    outlineSmoothness = std::max(floatTimesScale("outlineSmoothness"), 0.0f);
    outlineMitreLimit = truncateToInt32(std::max(intTimesScale("outlineMitreLimit"), 0.0f));
    shadowBlurRadius = blur("shadowBlurRadius");
    shadowOffsetX = offset("shadowOffsetX");
    shadowOffsetY = offset("shadowOffsetY");
    fontXAdvanceDelta = floatTimesScale("fontXAdvanceDelta");
    fontXOffsetDelta = floatTimesScale("fontXOffsetDelta");
    fontYOffsetDelta = floatTimesScale("fontYOffsetDelta");
    const Size atlasSize = settings.sizeForKey(QStringLiteral("textureAtlasViewSize"));
    textureAtlasSize = Size{float(atlasSize.width) * scale, float(atlasSize.height) * scale};
    fillAngle = float(settings.intValueForKey(QStringLiteral("fillAngle")));
    outlineAngle = float(settings.intValueForKey(QStringLiteral("outlineAngle")));

    fill = flag("fill");
    fillType = integer("fillType");
    fillColor = color("fillColor");
    fillGradient = gradient("fillGradient");
    fillImage = settings.objectForKey<Image>(QStringLiteral("fillImage"));
    fillSmoothness = settings.doubleValueForKey(QStringLiteral("fillSmoothness"));
    outline = flag("outline");
    outlineColor = color("outlineColor");
    outlineFillType = integer("outlineFillType");
    outlineGradient = gradient("outlineGradient");
    outlineStyle = integer("outlineStyle");
    outlineJoinStyle = integer("outlineJoinStyle");
    shadow = flag("shadow");
    shadowColor = color("shadowColor");

    // Projects from before the inner shadow had keys of its own kept it in the drop-shadow keys,
    // marked by shadow type 1.
    const bool innerShadowInDropShadowKeys =
        !settings.contains(QStringLiteral("innerShadow")) && integer("shadowType") == 1 && shadow;
    if (innerShadowInDropShadowKeys) {
        innerShadow = true;
        shadow = false;
        innerShadowBlurRadius = blur("shadowBlurRadius");
        innerShadowOffsetX = offset("shadowOffsetX");
        innerShadowOffsetY = offset("shadowOffsetY");
        innerShadowColor = shadowColor;
    } else {
        innerShadow = flag("innerShadow");
        innerShadowBlurRadius = blur("innerShadowBlurRadius");
        innerShadowOffsetX = offset("innerShadowOffsetX");
        innerShadowOffsetY = offset("innerShadowOffsetY");
        innerShadowColor = color("innerShadowColor");
    }

    textureAntiAliasing = flag("textureAntiAliasing");
    textureAtlasBackgroundColor = color("textureAtlasBackgroundColor");
    nonTransparentGlyphs = flag("nonTransparentGlyphs");
    fixedWidthGlyphs = flag("fixedWidthGlyphs");
    adjustPaddingMetrics = flag("adjustPaddingMetrics");
    outlineAdjustsMetrics = flag("outlineAdjustsMetrics");
    exportType = integer("exportType");
    exportPath = settings.stringForKey(QStringLiteral("exportPath"));
    glyphMetrics = settings.objectForKey<QVariantMap>(QStringLiteral("glyphMetrics"));
}

void GlyphGenerator::printVerboseReport() const
{
    QString included;
    for (const QMIncludedGlyph& record : includedGlyphsArray)
        included += record.character;

    QString report;
    report += QStringLiteral("Included glyphs         : %1\n").arg(included);
    // Without power-of-two sides the auto-sized atlas grows by glyph sizes.
    report += QStringLiteral("NPOT Texture            : %1\n").arg(QLatin1String(yesNo(!npotTexture)));
    report += QStringLiteral("Glyph count             : %1\n").arg(qint64(includedGlyphsArray.size()));
    report += QStringLiteral("Font name               : %1\n").arg(currentFontName);
    report += QStringLiteral("Native font size        : %1\n").arg(currentFontSize);
    report += QStringLiteral("Target font size        : %1\n").arg(newFontSize);
    report += QStringLiteral("Substitute glyphs       : %1\n").arg(QLatin1String(yesNo(substituteGlyphs)));
    report += QStringLiteral("Manual Substitution Font: %1\n").arg(QLatin1String(yesNo(manualFontSubstitution)));
    if (manualFontSubstitution)
        report += QStringLiteral("Substitution Font       : %1\n").arg(subFontTitle);
    report += QStringLiteral("Outline PNG             : %1\n").arg(QLatin1String(yesNo(pngOutline)));
    report += QStringLiteral("Autosize Texture        : %1\n").arg(QLatin1String(yesNo(autoSizeTextureAtlas)));
    report += QStringLiteral("Kerning Available       : %1\n").arg(QLatin1String(yesNo(kerningAvailable)));
    report += QStringLiteral("Generate Kerning Info   : %1\n").arg(QLatin1String(yesNo(exportKerningInfo)));
    report += QStringLiteral("----------------------------------------------\n");
    printToStandardOutput(report);
}

} // namespace lk
