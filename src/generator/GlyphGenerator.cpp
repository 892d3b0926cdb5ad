#include "generator/GlyphGenerator.h"
#include "generator/TransparentTexels.h"

#include "generator/GlyphSet.h"
#include "project/HintingSetting.h"
#include "generator/SettingLimits.h"
#include "generator/StandardOutput.h"
#include "platform/FontService.h"
#include "platform/Rounding.h"
#include "platform/WorkerPool.h"
#include "project/ExportTypes.h"
#include "project/SettingCatalogue.h"
#include "project/UnreadSettings.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace lk {

namespace {

using namespace settingLimits;

const char* yesNo(bool value)
{
    return value ? "YES" : "NO";
}

// Settings stored as integers are read truncated and kept within int.
int intSetting(const SettingsDictionary& settings, const QString& key)
{
    return truncateToInt32(double(settings.intValueForKey(key)));
}

// Numbers are brought into the catalogue's range of their key.
double numberInRange(double value, QLatin1String key)
{
    const SettingEntry& entry = settingEntry(key);
    return clampedSetting(value, entry.low, entry.high);
}

int intSettingInRange(const SettingsDictionary& settings, QLatin1String key)
{
    return truncateToInt32(numberInRange(double(settings.intValueForKey(key)), key));
}

// How the messages name a glyph: its code point, and its text where that prints as itself.
QString glyphName(const QString& character, char32_t charId)
{
    const QString code = QStringLiteral("U+%1").arg(uint(charId), 4, 16, QLatin1Char('0')).toUpper();
    const QList<uint> codePoints = character.toUcs4();
    const bool printable = !character.isEmpty() && character.isValidUtf16()
        && std::all_of(codePoints.begin(), codePoints.end(), [](uint c) { return QChar::isPrint(char32_t(c)); });
    return printable ? QStringLiteral("'%1' (%2)").arg(character, code) : code;
}

// Sizes in messages: whole numbers as they are, absurd ones in exponent form.
QString sizeText(double value)
{
    return QString::number(value, 'g', 10);
}

bool isTooLargeForABitmap(Size size)
{
    // Written as a negation so that a NaN side is too large as well.
    return !(size.width <= GlyphImageView::kMaxBitmapSide && size.height <= GlyphImageView::kMaxBitmapSide
             && size.width * size.height <= GlyphImageView::kMaxBitmapPixels);
}

// Per-glyph deltas are clamped like the font-wide ones; values within range keep their form.
void clampGlyphMetricDeltas(QVariantMap& entry)
{
    const SettingsDictionary reader(entry);
    for (QLatin1String key :
         {glyphMetricKey::xAdvanceDelta, glyphMetricKey::xOffsetDelta, glyphMetricKey::yOffsetDelta}) {
        const std::optional<double> value = reader.numberForKey(key);
        if (!value)
            continue;
        const double clamped = clampedSetting(*value, -kMaxLength, kMaxLength);
        if (clamped != *value)
            entry.insert(key, clamped);
    }
}

// The number of records the glyph set will hold: the stored records, or one per character of
// the text. Counted before the set is built, so that a huge set costs nothing.
qsizetype glyphSetSize(const SettingsDictionary& settings)
{
    const QVariant stored = settings.value(settingKey::includedGlyphsArray);
    if (stored.typeId() == QMetaType::QVariantList) {
        const QVariantList items = stored.toList();
        return std::count_if(items.begin(), items.end(), [](const QVariant& item) {
            return item.metaType() == QMetaType::fromType<QMIncludedGlyph>();
        });
    }
    const QString text = settings.stringForKey(settingKey::includedGlyphs);
    // A surrogate pair is one character; its second half is not counted.
    return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

// A text holding half a character cannot say which character was meant.
void refuseHalfCharacters(const SettingsDictionary& settings)
{
    if (settings.value(settingKey::includedGlyphsArray).typeId() == QMetaType::QVariantList)
        return;
    if (const std::optional<QString> refusal = loneSurrogateRefusal(settings.stringForKey(settingKey::includedGlyphs)))
        printAndRefuse(*refusal);
}

// A picture the project holds but that does not decode would leave every glyph it fills, or the
// glyph it stands for, empty while the run seemed to succeed.
void refuseUndecodablePictures(const SettingsDictionary& settings)
{
    static const QString kPicture = QStringLiteral(" (Image)");
    for (const QString& name : unreadSettingNames(settings)) {
        if (name.endsWith(kPicture))
            printAndRefuse(QStringLiteral("The project's picture %1 cannot be decoded\n").arg(name.chopped(kPicture.size())));
    }
}

void refuseGlyphSetsBeyondTheLimit(const SettingsDictionary& settings)
{
    const qsizetype size = glyphSetSize(settings);
    if (size > kMaxGlyphSetSize)
        printAndRefuse(QStringLiteral("The project includes %1 glyphs, more than the %2 one run can generate\n")
                           .arg(size)
                           .arg(kMaxGlyphSetSize));
}

// A user's picture takes the place of its glyph in the atlas at its own size; one larger than
// any glyph bitmap may be is left out, and the glyph is drawn from the font as for an entry
// without a picture. One line per character, in set order.
void dropPicturesTooLargeForAGlyph(GlyphGenerator& generator)
{
    if (!generator.glyphMetrics)
        return;
    QSet<QString> checked;
    for (const QMIncludedGlyph& record : generator.includedGlyphsArray) {
        if (checked.contains(record.character))
            continue;
        checked.insert(record.character);
        const auto found = generator.glyphMetrics->find(record.character);
        if (found == generator.glyphMetrics->end() || found->typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap entry = found->toMap();
        const SettingsDictionary reader(entry);
        const std::optional<Image> picture = reader.objectForKey<Image>(glyphMetricKey::image);
        if (!reader.boolValueForKey(glyphMetricKey::manualImage) || !picture || !isTooLargeForABitmap(picture->size()))
            continue;
        printToStandardOutput(QStringLiteral("WARNING: The picture of glyph %1 is %2 x %3 points, more than %4 a side "
                                             "or %5 in all; the glyph is drawn from the font\n")
                                  .arg(glyphName(record.character, record.charId), sizeText(picture->size().width),
                                       sizeText(picture->size().height), sizeText(GlyphImageView::kMaxBitmapSide),
                                       sizeText(GlyphImageView::kMaxBitmapPixels)));
        entry.remove(glyphMetricKey::image);
        *found = entry;
    }
}

// The bitmaps of a run are all kept until the atlas is composed, and each render in flight needs
// room of its own besides. Each bitmap has its own limit, but many large glyphs together, or one
// glyph with a vast blur, could still take all the machine's memory, so the run is refused before
// anything is rendered when even one render at a time would pass the limit of one run.
void refuseGlyphBitmapsBeyondTheLimit(const GlyphGenerator& generator)
{
    const GlyphMemoryPlan plan = generator.glyphMemoryPlan();
    if (plan.workers > 0)
        return;
    printAndRefuse(GlyphGenerator::glyphMemoryRefusal(plan) + QLatin1Char('\n'));
}

// Glyphs the renderer refused draw nothing and are left out of the atlas and the control file.
void reportGlyphsTooLargeToRender(const GlyphGenerator& generator)
{
    for (const std::unique_ptr<GlyphImageView>& record : generator.glyphArray) {
        if (!record->render.refusedAsTooLarge)
            continue;
        printToStandardOutput(
            QStringLiteral("WARNING: Glyph %1 needs a bitmap of %2 x %3 pixels, more than %4 a side or %5 in all; "
                           "it is left out\n")
                .arg(glyphName(record->source.character, record->source.charID),
                     sizeText(record->render.requiredSizeWidth), sizeText(record->render.requiredSizeHeight),
                     sizeText(GlyphImageView::kMaxBitmapSide), sizeText(GlyphImageView::kMaxBitmapPixels)));
    }
}

} // namespace

void printAndRefuse(const QString& line)
{
    printToStandardOutput(line);
    std::fflush(stdout);
    throw GenerationRefusedError(line.trimmed().toStdString());
}

GlyphMemoryPlan GlyphGenerator::glyphMemoryPlan() const
{
    const GlyphBitmapRoom room = glyphBitmapRoom();
    std::vector<double> pixels;
    for (const std::unique_ptr<GlyphImageView>& record : glyphArray) {
        // A user's picture is already in memory and is not redrawn.
        if (!record->adjustments.manualImage)
            pixels.push_back(glyphBitmapPixelsAtMost(record->box.metrics.size, room));
    }
    return lk::glyphMemoryPlan(pixels, workerThreadCount());
}

QString GlyphGenerator::glyphMemoryRefusal(const GlyphMemoryPlan& plan)
{
    const auto mebibytes = [](double bytes) { return sizeText(std::ceil(bytes / (1024 * 1024))); };
    return QStringLiteral("The glyph bitmaps could need %1 MiB, more than the %2 MiB one run may use: "
                          "lower the font size, the number of glyphs, the padding, the outline or the shadow")
        .arg(mebibytes(plan.bytesWithOneWorker), mebibytes(kMaxGlyphPixelsInAll * 4));
}

GlyphBitmapRoom GlyphGenerator::glyphBitmapRoom() const
{
    const GlyphRenderAttributes& a = renderAttributes;
    GlyphBitmapRoom room;
    room.padding = double(a.glyphPadding);
    room.outline = a.outline;
    room.outlineWidth = a.outlineWidth;
    room.outlineStyle = int(a.outlineStyle);
    room.outlineFillType = int(a.outlineFillType);
    room.outlineJoinStyle = int(a.outlineJoinStyle);
    room.outlineMitreLimit = double(a.outlineMitreLimit);
    room.shadow = a.shadow;
    room.shadowBlurRadius = a.shadowBlurRadius;
    room.shadowOffsetX = a.shadowOffsetX;
    room.shadowOffsetY = a.shadowOffsetY;
    if (a.distanceFieldType != DistanceFieldType::None) {
        // A field's bitmap holds the shape and the field's room; no effect is drawn.
        room = GlyphBitmapRoom{};
        room.padding = double(a.glyphPadding + distanceFieldRoom(a.distanceFieldRange));
    }
    return room;
}

GlyphGenerator::GlyphGenerator(const SettingsDictionary& projectDictionary)
{
    readFlagsAndFontKeys(projectDictionary);
    if (const std::optional<QString> problem = hintingSettingProblem(projectDictionary))
        printAndRefuse(*problem + QLatin1Char('\n'));
    checkFontPresence();
    deriveGenerationSize(projectDictionary);
    readScaledSettings(projectDictionary);
    if (const std::optional<QString> problem = distanceFieldSettingsProblem(projectDictionary))
        printAndRefuse(*problem + QLatin1Char('\n'));
    readDistanceFieldSettings(projectDictionary);
    refuseUndecodablePictures(projectDictionary);
    refuseGlyphSetsBeyondTheLimit(projectDictionary);
    refuseHalfCharacters(projectDictionary);
    buildGlyphSet(projectDictionary);
    dropPicturesTooLargeForAGlyph(*this);
    loadKerningTable();
    if (verbose)
        printVerboseReport();
}

GlyphGenerator GlyphGenerator::withSettingsOnly(const SettingsDictionary& projectDictionary)
{
    GlyphGenerator generator;
    generator.readFlagsAndFontKeys(projectDictionary);
    generator.deriveGenerationSize(projectDictionary);
    generator.readScaledSettings(projectDictionary);
    generator.readDistanceFieldSettings(projectDictionary);
    return generator;
}

void GlyphGenerator::generateGlyphOutput()
{
    updateGlyphCache();
    refuseGlyphBitmapsBeyondTheLimit(*this);
    renderGlyphRecords(OutlinesAfterRender::Released);
    // Set order: the layout has not sorted the records yet.
    reportGlyphsTooLargeToRender(*this);
    if (autoSizeTextureAtlas)
        setTextureAtlasSizeToFit();
    layoutTextureAtlas();
    if (!exportTypeInfo(exportType))
        printToStandardOutput(
            QStringLiteral("WARNING: Export type %1 is not one of 0 to 11; no control file is written\n").arg(exportType));
    if (!transparentTexelsNamed(transparentTexels))
        printToStandardOutput(QStringLiteral("WARNING: transparentTexels \"%1\" is not black, bleed or premultiplied; "
                                             "the page is written as black\n")
                                  .arg(transparentTexels));
    exportWithFileName(exportPath);
}

void GlyphGenerator::readFlagsAndFontKeys(const SettingsDictionary& settings)
{
    verbose = settings.boolValueForKey(settingKey::verbose);
    pngOutline = settings.boolValueForKey(settingKey::pngOutline);
    substituteGlyphs = settings.boolValueForKey(settingKey::substituteGlyphs);
    manualFontSubstitution = settings.boolValueForKey(settingKey::manualFontSubstitution);
    subFontTitle = settings.stringForKey(settingKey::subFontTitle);
    autoSizeTextureAtlas = settings.boolValueForKey(settingKey::autoSizeTextureAtlas);
    npotTexture = settings.boolValueForKey(settingKey::npotTexture);
    exportKerningInfo = settings.boolValueForKey(settingKey::exportKerningInfo);
    enginePreset = settings.stringForKey(settingKey::enginePreset);
    transparentTexels = settings.stringForKey(settingKey::transparentTexels);
    gposKerning = settings.boolValueForKey(settingKey::gposKerning);

    currentFont = settings.objectForKey<Font>(settingKey::currentFont).value_or(Font());
    const double pointSize = numberInRange(currentFont.pointSize(), settingKey::currentFont);
    if (!currentFont.isNull() && pointSize != currentFont.pointSize())
        currentFont = currentFont.withSize(pointSize);
    currentFont = currentFont.withHinting(projectHinting(settings));
    currentFontName = settings.stringForKey(settingKey::currentFontName);
    currentFontSize = intSettingInRange(settings, settingKey::currentFontSize);
    // A font the machine lacks reads as the null font, which keeps no size of its own; it stands
    // at the project's size, so that substitute glyphs come out at the size the project asks for.
    if (currentFont.isNull())
        currentFont = Font(nullptr, currentFontSize);
}

void GlyphGenerator::checkFontPresence() const
{
    // The workspace stores the family name; the command line stores the name as typed, so a
    // PostScript name given there counts as missing even though a font was found for it. A
    // stand-in answers to the name it stands in for, as the lookup that found it does.
    const bool present = !currentFont.isNull()
        && (currentFontName == currentFont.displayName() || currentFontName == currentFont.familyName()
            || FontService::isStandInForFamily(currentFont, currentFontName));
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
    if (settings.contains(settingKey::newFontSize)) {
        const int requested = intSettingInRange(settings, settingKey::newFontSize);
        if (requested > 0) {
            size = requested;
            if (requested < currentFontSize) {
                scale = float(requested) / float(currentFontSize);
                currentFont = currentFont.withSize(requested);
            }
        }
    } else if (settings.contains(settingKey::relativeFontSize)) {
        // Both the command line and the export sheet keep a relative size at or below 1.
        const float relative = float(
            numberInRange(settings.doubleValueForKey(settingKey::relativeFontSize), settingKey::relativeFontSize));
        if (relative > 0) {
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
    // Each value is brought into its range before the scale applies; the scale is above 0 and at
    // most 1, so the scaled value stays in range. The products are in single precision.
    const auto intTimesScale = [&](QLatin1String key) {
        return float(numberInRange(double(settings.intValueForKey(key)), key)) * scale;
    };
    const auto floatTimesScale = [&](QLatin1String key) {
        return float(numberInRange(settings.doubleValueForKey(key), key)) * scale;
    };
    // Blurs and offsets are whole pixels.
    const auto whole = [&](QLatin1String key) { return roundHalfAwayFromZeroF(floatTimesScale(key)); };
    const auto flag = [&](QLatin1String key) { return settings.boolValueForKey(key); };
    const auto integer = [&](QLatin1String key) { return intSetting(settings, key); };
    // An absent colour reads as fully transparent, so whatever it would paint stays invisible.
    const auto color = [&](QLatin1String key) {
        const std::optional<Color> value = settings.objectForKey<Color>(key);
        if (!value)
            missingColourKeys.insert(key);
        return value.value_or(Color::clear());
    };
    const auto gradient = [&](QLatin1String key) { return settings.objectForKey<Gradient>(key); };

    GlyphRenderAttributes& a = renderAttributes;
    // A negative spacing would pack glyphs over each other and past the atlas's edges.
    textureAtlasSpacing = truncateToInt32(intTimesScale(settingKey::textureAtlasSpacing));
    // Twice the padding counts in a bitmap's side; a negative padding crops the glyph images.
    a.glyphPadding = truncateToInt32(intTimesScale(settingKey::glyphPadding));
    glyphFixedWidth = truncateToInt32(std::floor(intTimesScale(settingKey::glyphFixedWidth)));
    a.outlineWidth = floatTimesScale(settingKey::outlineWidth);
    a.outlineSmoothness = floatTimesScale(settingKey::outlineSmoothness);
    // A ratio of lengths (the longest mitre over the line width): the same at every size.
    a.outlineMitreLimit = intSettingInRange(settings, settingKey::outlineMitreLimit);
    a.shadowBlurRadius = whole(settingKey::shadowBlurRadius);
    a.shadowOffsetX = whole(settingKey::shadowOffsetX);
    a.shadowOffsetY = whole(settingKey::shadowOffsetY);
    fontXAdvanceDelta = floatTimesScale(settingKey::fontXAdvanceDelta);
    fontXOffsetDelta = floatTimesScale(settingKey::fontXOffsetDelta);
    fontYOffsetDelta = floatTimesScale(settingKey::fontYOffsetDelta);
    // A fixed atlas keeps to the size limit of the search, and has at least one pixel a side so
    // that its picture can be written. A scaled side is cut to whole pixels, so that the layout,
    // the picture and the control file's scaleW and scaleH all work with one size.
    const auto atlasSide = [&](QLatin1String key) { return std::max(std::trunc(double(intTimesScale(key))), 1.0); };
    textureAtlasSize
        = Size{atlasSide(settingKey::textureAtlasViewSize_width), atlasSide(settingKey::textureAtlasViewSize_height)};
    // Any whole number of degrees is a direction, and no integer is too large for a float.
    a.fillAngle = float(settings.intValueForKey(settingKey::fillAngle));
    a.outlineAngle = float(settings.intValueForKey(settingKey::outlineAngle));

    a.fill = flag(settingKey::fill);
    a.fillType = integer(settingKey::fillType);
    a.fillColor = color(settingKey::fillColor);
    a.colorGlyphsAsShapes = flag(settingKey::colorGlyphsAsShapes);
    a.fillGradient = gradient(settingKey::fillGradient);
    a.fillImage = settings.objectForKey<Image>(settingKey::fillImage);
    if (a.fillImage && a.fillImage->isNull())
        a.fillImage.reset();
    // 0 or less means curves drawn as exactly as the eye can tell.
    a.fillSmoothness
        = float(numberInRange(settings.doubleValueForKey(settingKey::fillSmoothness), settingKey::fillSmoothness));
    a.outline = flag(settingKey::outline);
    a.outlineColor = color(settingKey::outlineColor);
    a.outlineFillType = integer(settingKey::outlineFillType);
    a.outlineGradient = gradient(settingKey::outlineGradient);
    a.outlineStyle = integer(settingKey::outlineStyle);
    a.outlineJoinStyle = integer(settingKey::outlineJoinStyle);
    a.shadow = flag(settingKey::shadow);
    a.shadowColor = color(settingKey::shadowColor);

    // Projects from before the inner shadow had keys of its own kept it in the drop-shadow keys,
    // marked by shadow type 1.
    const bool innerShadowInDropShadowKeys =
        !settings.contains(settingKey::innerShadow) && integer(settingKey::shadowType) == 1 && a.shadow;
    if (innerShadowInDropShadowKeys) {
        a.innerShadow = true;
        a.shadow = false;
        a.innerShadowBlurRadius = whole(settingKey::shadowBlurRadius);
        a.innerShadowOffsetX = whole(settingKey::shadowOffsetX);
        a.innerShadowOffsetY = whole(settingKey::shadowOffsetY);
        a.innerShadowColor = a.shadowColor;
        if (missingColourKeys.contains(settingKey::shadowColor))
            missingColourKeys.insert(settingKey::innerShadowColor);
    } else {
        a.innerShadow = flag(settingKey::innerShadow);
        a.innerShadowBlurRadius = whole(settingKey::innerShadowBlurRadius);
        a.innerShadowOffsetX = whole(settingKey::innerShadowOffsetX);
        a.innerShadowOffsetY = whole(settingKey::innerShadowOffsetY);
        a.innerShadowColor = color(settingKey::innerShadowColor);
    }

    // Mono hinting fits outlines for pixels fully on or off, so they are drawn without smoothing.
    a.textureAntiAliasing = flag(settingKey::textureAntiAliasing) && currentFont.hinting() != Hinting::Mono;
    a.textureAtlasBackgroundColor = color(settingKey::textureAtlasBackgroundColor);
    a.nonTransparentGlyphs = flag(settingKey::nonTransparentGlyphs);
    fixedWidthGlyphs = flag(settingKey::fixedWidthGlyphs);
    adjustPaddingMetrics = flag(settingKey::adjustPaddingMetrics);
    outlineAdjustsMetrics = flag(settingKey::outlineAdjustsMetrics);
    exportType = integer(settingKey::exportType);
    exportPath = settings.stringForKey(settingKey::exportPath);
    glyphMetrics = settings.objectForKey<QVariantMap>(settingKey::glyphMetrics);
    if (glyphMetrics) {
        for (QVariant& entry : *glyphMetrics) {
            if (entry.typeId() != QMetaType::QVariantMap)
                continue;
            QVariantMap map = entry.toMap();
            clampGlyphMetricDeltas(map);
            entry = map;
        }
    }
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
    // Only a project that asks for GPOS kerning can see the source named.
    report += QStringLiteral("Kerning Available       : %1%2\n")
                  .arg(QLatin1String(yesNo(kerningAvailable)), kerningFromGpos ? QStringLiteral(" (GPOS)") : QString());
    report += QStringLiteral("Generate Kerning Info   : %1\n").arg(QLatin1String(yesNo(exportKerningInfo)));
    report += QStringLiteral("----------------------------------------------\n");
    // A colour the project lacks reads as transparent, so its effect draws nothing at all: a
    // project without its colour keys writes a blank atlas.
    const GlyphRenderAttributes& a = renderAttributes;
    const struct {
        bool drawn;
        QLatin1String key;
    } colours[] = {
        {a.fill && a.fillType == 0, settingKey::fillColor},
        {a.outline && a.outlineFillType == 0, settingKey::outlineColor},
        {a.shadow, settingKey::shadowColor},
        {a.innerShadow, settingKey::innerShadowColor},
    };
    for (const auto& colour : colours) {
        if (colour.drawn && missingColourKeys.contains(colour.key))
            report += QStringLiteral("WARNING: The project has no %1; that effect draws nothing\n")
                          .arg(colour.key);
    }
    printToStandardOutput(report);
}

} // namespace lk
