/*
 * Turns a settings key into the wording of its undo step. The lookup goes first to one table of
 * hand-written names, whose text is translated at the moment of asking; a key not in it is split
 * into words at its capitals and underscores. The values of a single glyph take a separate route
 * with a few fixed names and share the same splitter for the rest. An unknown key is no error, but
 * the words spelled out of it stay the same in every language.
 */
#include "project/SettingStepNames.h"

#include <QCoreApplication>
#include <QHash>

namespace lk {

namespace {

// The context string here must match the one in each QT_TRANSLATE_NOOP below, since Qt looks a
// text up by context and source together. With a different context the lookup would miss, and
// translate() would hand back the English source text.
QString translated(const char* text) { return QCoreApplication::translate("SettingStepNames", text); }

// Holds source texts, not translations: QT_TRANSLATE_NOOP only marks a literal for the translation
// tools and leaves it as it is. The pointers stay valid for the whole run because they point at
// string literals.
const QHash<QString, const char*>& settingNames()
{
    // Built once, on the first call, and shared by later ones; storing translated text here would
    // freeze the language of that first call. Two keys may carry one name where the user sees a
    // single thing, as fillGradient and fillGradientColors both read "Fill Gradient". The keys
    // must match the stored ones letter for letter, because a near miss is not found and gets
    // spelled out instead. Lookup is by hash, so the alphabetical order only helps the reader.
    static const QHash<QString, const char*> names{
        {QStringLiteral("adjustPaddingMetrics"), QT_TRANSLATE_NOOP("SettingStepNames", "Metrics Include Padding")},
        {QStringLiteral("autoSizeTextureAtlas"), QT_TRANSLATE_NOOP("SettingStepNames", "Automatic Atlas Size")},
        {QStringLiteral("bgImage"), QT_TRANSLATE_NOOP("SettingStepNames", "Background Picture")},
        {QStringLiteral("currentFont"), QT_TRANSLATE_NOOP("SettingStepNames", "Font")},
        {QStringLiteral("currentFontName"), QT_TRANSLATE_NOOP("SettingStepNames", "Font Name")},
        {QStringLiteral("currentFontSize"), QT_TRANSLATE_NOOP("SettingStepNames", "Font Size")},
        {QStringLiteral("distanceFieldRange"), QT_TRANSLATE_NOOP("SettingStepNames", "Distance Field Range")},
        {QStringLiteral("distanceFieldType"), QT_TRANSLATE_NOOP("SettingStepNames", "Distance Field Type")},
        {QStringLiteral("exportConfigArray"), QT_TRANSLATE_NOOP("SettingStepNames", "Export Configurations")},
        {QStringLiteral("exportKerningInfo"), QT_TRANSLATE_NOOP("SettingStepNames", "Export Kerning")},
        {QStringLiteral("exportPath"), QT_TRANSLATE_NOOP("SettingStepNames", "Export Folder")},
        {QStringLiteral("exportType"), QT_TRANSLATE_NOOP("SettingStepNames", "Export Type")},
        {QStringLiteral("fill"), QT_TRANSLATE_NOOP("SettingStepNames", "Fill")},
        {QStringLiteral("fillAngle"), QT_TRANSLATE_NOOP("SettingStepNames", "Fill Angle")},
        {QStringLiteral("fillColor"), QT_TRANSLATE_NOOP("SettingStepNames", "Fill Color")},
        {QStringLiteral("fillGradient"), QT_TRANSLATE_NOOP("SettingStepNames", "Fill Gradient")},
        {QStringLiteral("fillGradientColors"), QT_TRANSLATE_NOOP("SettingStepNames", "Fill Gradient")},
        {QStringLiteral("fillImage"), QT_TRANSLATE_NOOP("SettingStepNames", "Fill Picture")},
        {QStringLiteral("fillImageScale"), QT_TRANSLATE_NOOP("SettingStepNames", "Fill Picture Scale")},
        {QStringLiteral("fillSmoothness"), QT_TRANSLATE_NOOP("SettingStepNames", "Fill Smoothness")},
        {QStringLiteral("fillType"), QT_TRANSLATE_NOOP("SettingStepNames", "Fill Type")},
        {QStringLiteral("fixedWidthGlyphs"), QT_TRANSLATE_NOOP("SettingStepNames", "Fixed Width")},
        {QStringLiteral("fontXAdvanceDelta"), QT_TRANSLATE_NOOP("SettingStepNames", "Advance of All Glyphs")},
        {QStringLiteral("fontXOffsetDelta"), QT_TRANSLATE_NOOP("SettingStepNames", "X Offset of All Glyphs")},
        {QStringLiteral("fontYOffsetDelta"), QT_TRANSLATE_NOOP("SettingStepNames", "Y Offset of All Glyphs")},
        {QStringLiteral("glyphFixedWidth"), QT_TRANSLATE_NOOP("SettingStepNames", "Extra Width")},
        {QStringLiteral("glyphMetrics"), QT_TRANSLATE_NOOP("SettingStepNames", "Glyph Metrics")},
        {QStringLiteral("glyphPadding"), QT_TRANSLATE_NOOP("SettingStepNames", "Padding")},
        {QStringLiteral("gposKerning"), QT_TRANSLATE_NOOP("SettingStepNames", "Kerning from GPOS")},
        {QStringLiteral("includeStrokeInShadow"), QT_TRANSLATE_NOOP("SettingStepNames", "Shadow of the Outline")},
        {QStringLiteral("includedGlyphs"), QT_TRANSLATE_NOOP("SettingStepNames", "Included Characters")},
        {QStringLiteral("includedGlyphsArray"), QT_TRANSLATE_NOOP("SettingStepNames", "Included Characters")},
        {QStringLiteral("innerShadow"), QT_TRANSLATE_NOOP("SettingStepNames", "Inner Shadow")},
        {QStringLiteral("innerShadowBlurRadius"), QT_TRANSLATE_NOOP("SettingStepNames", "Inner Shadow Blur")},
        {QStringLiteral("innerShadowColor"), QT_TRANSLATE_NOOP("SettingStepNames", "Inner Shadow Color")},
        {QStringLiteral("innerShadowOffsetX"), QT_TRANSLATE_NOOP("SettingStepNames", "Inner Shadow X Offset")},
        {QStringLiteral("innerShadowOffsetY"), QT_TRANSLATE_NOOP("SettingStepNames", "Inner Shadow Y Offset")},
        {QStringLiteral("innerShadowType"), QT_TRANSLATE_NOOP("SettingStepNames", "Inner Shadow Type")},
        {QStringLiteral("loadedFontURL"), QT_TRANSLATE_NOOP("SettingStepNames", "Font File")},
        {QStringLiteral("manualFontSubstitution"), QT_TRANSLATE_NOOP("SettingStepNames", "Substitution From One Font")},
        {QStringLiteral("nonTransparentGlyphs"), QT_TRANSLATE_NOOP("SettingStepNames", "Opaque Glyphs")},
        {QStringLiteral("npotTexture"), QT_TRANSLATE_NOOP("SettingStepNames", "Atlas Growth")},
        {QStringLiteral("outline"), QT_TRANSLATE_NOOP("SettingStepNames", "Outline")},
        {QStringLiteral("outlineAdjustsMetrics"), QT_TRANSLATE_NOOP("SettingStepNames", "Metrics Include the Outline")},
        {QStringLiteral("outlineAngle"), QT_TRANSLATE_NOOP("SettingStepNames", "Outline Angle")},
        {QStringLiteral("outlineColor"), QT_TRANSLATE_NOOP("SettingStepNames", "Outline Color")},
        {QStringLiteral("outlineFillType"), QT_TRANSLATE_NOOP("SettingStepNames", "Outline Fill Type")},
        {QStringLiteral("outlineGradient"), QT_TRANSLATE_NOOP("SettingStepNames", "Outline Gradient")},
        {QStringLiteral("outlineGradientColors"), QT_TRANSLATE_NOOP("SettingStepNames", "Outline Gradient")},
        {QStringLiteral("outlineJoinStyle"), QT_TRANSLATE_NOOP("SettingStepNames", "Outline Join")},
        {QStringLiteral("outlineMitreLimit"), QT_TRANSLATE_NOOP("SettingStepNames", "Outline Mitre Limit")},
        {QStringLiteral("outlineSmoothness"), QT_TRANSLATE_NOOP("SettingStepNames", "Outline Smoothness")},
        {QStringLiteral("outlineStyle"), QT_TRANSLATE_NOOP("SettingStepNames", "Outline Position")},
        {QStringLiteral("outlineWidth"), QT_TRANSLATE_NOOP("SettingStepNames", "Outline Width")},
        {QStringLiteral("previewSizeIndex"), QT_TRANSLATE_NOOP("SettingStepNames", "Preview Size")},
        {QStringLiteral("previewText"), QT_TRANSLATE_NOOP("SettingStepNames", "Preview Text")},
        {QStringLiteral("renderPoint"), QT_TRANSLATE_NOOP("SettingStepNames", "Preview Origin")},
        {QStringLiteral("shadow"), QT_TRANSLATE_NOOP("SettingStepNames", "Drop Shadow")},
        {QStringLiteral("shadowBlurRadius"), QT_TRANSLATE_NOOP("SettingStepNames", "Shadow Blur")},
        {QStringLiteral("shadowColor"), QT_TRANSLATE_NOOP("SettingStepNames", "Shadow Color")},
        {QStringLiteral("shadowOffsetX"), QT_TRANSLATE_NOOP("SettingStepNames", "Shadow X Offset")},
        {QStringLiteral("shadowOffsetY"), QT_TRANSLATE_NOOP("SettingStepNames", "Shadow Y Offset")},
        {QStringLiteral("shadowType"), QT_TRANSLATE_NOOP("SettingStepNames", "Shadow Type")},
        {QStringLiteral("showAllBounds"), QT_TRANSLATE_NOOP("SettingStepNames", "Show All Bounds")},
        {QStringLiteral("showSubstitutedGlyphs"), QT_TRANSLATE_NOOP("SettingStepNames", "Mark Substituted Glyphs")},
        {QStringLiteral("subFontTitle"), QT_TRANSLATE_NOOP("SettingStepNames", "Substitution Font")},
        {QStringLiteral("substituteGlyphs"), QT_TRANSLATE_NOOP("SettingStepNames", "Substitute Missing Glyphs")},
        {QStringLiteral("textRotation"), QT_TRANSLATE_NOOP("SettingStepNames", "Rotation")},
        {QStringLiteral("textureAntiAliasing"), QT_TRANSLATE_NOOP("SettingStepNames", "Anti-aliasing")},
        {QStringLiteral("textureAtlasBackgroundColor"), QT_TRANSLATE_NOOP("SettingStepNames", "Background Color")},
        {QStringLiteral("textureAtlasSpacing"), QT_TRANSLATE_NOOP("SettingStepNames", "Spacing")},
        {QStringLiteral("textureAtlasViewSize_height"), QT_TRANSLATE_NOOP("SettingStepNames", "Atlas Height")},
        {QStringLiteral("textureAtlasViewSize_width"), QT_TRANSLATE_NOOP("SettingStepNames", "Atlas Width")},
        {QStringLiteral("useKerningState"), QT_TRANSLATE_NOOP("SettingStepNames", "Preview Kerning")},
    };
    return names;
}

// "someNewKey" and "some_new_key" read "Some New Key".
QString spelledOut(const QString& key)
{
    // Grows one character at a time, and its last character tells the loop whether a new word is
    // starting. An empty key leaves it empty.
    QString words;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        // The underscore itself is dropped and its space makes the next letter a capital:
        // "some_new" becomes "Some New".
        if (c == QLatin1Char('_')) {
            words += QLatin1Char(' ');
            continue;
        }
        // A capital opens a word only after something that is not a capital, so a run of capitals
        // stays together: "loadedFontURL" reads "Loaded Font URL", not "Loaded Font U R L". The
        // underscore test prevents a double space, as in "some_Key", where the underscore has
        // already added one. The test for i > 0 comes before key.at(i - 1) and keeps that index in
        // range.
        if (c.isUpper() && i > 0 && !key.at(i - 1).isUpper() && key.at(i - 1) != QLatin1Char('_'))
            words += QLatin1Char(' ');
        // Runs after the space has been added, so it sees the word break made just above as well
        // as one left by an underscore. Letters inside a word keep the case they have in the key.
        words += (i == 0 || words.endsWith(QLatin1Char(' '))) ? c.toUpper() : c;
    }
    return words;
}

} // namespace

QString settingStepName(const QString& key)
{
    // Both calls of settingNames() return the same static table, which is what makes this iterator
    // comparable with constEnd() on the next line.
    const auto found = settingNames().constFind(key);
    // A key without an entry, such as "colorGlyphsAsShapes", comes out as "Color Glyphs As
    // Shapes". Adding it to the table is enough to give it a better, translatable name.
    return found != settingNames().constEnd() ? translated(*found) : spelledOut(key);
}

QString glyphMetricStepName(const QString& key)
{
    // These short keys belong to one glyph's entry and are not in the table above, which names the
    // whole-font counterparts such as fontXAdvanceDelta. Passed to settingStepName, this one would
    // read "X Advance Delta" and not mention the glyph.
    if (key == QLatin1String("xAdvanceDelta"))
        return translated(QT_TRANSLATE_NOOP("SettingStepNames", "Glyph Advance"));
    if (key == QLatin1String("xOffsetDelta"))
        return translated(QT_TRANSLATE_NOOP("SettingStepNames", "Glyph X Offset"));
    if (key == QLatin1String("yOffsetDelta"))
        return translated(QT_TRANSLATE_NOOP("SettingStepNames", "Glyph Y Offset"));
    // Both keys give one name, so the user reads the same step whichever of the two was changed.
    if (key == QLatin1String("image") || key == QLatin1String("manualImage"))
        return translated(QT_TRANSLATE_NOOP("SettingStepNames", "Glyph Picture"));
    // The prefix keeps an unlisted key recognisable as a change to one glyph: "someValue" reads
    // "Glyph Some Value". Only the word "Glyph" is translated.
    return translated(QT_TRANSLATE_NOOP("SettingStepNames", "Glyph")) + QLatin1Char(' ') + spelledOut(key);
}

} // namespace lk
