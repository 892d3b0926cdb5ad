/*
 * Exercises project files as a whole: reading, writing, and the settings or the error message that
 * a caller receives. Damaged and freshly written files live in temporary folders, while fixtures
 * and the shipped projects are read from the source tree. A read yields either settings or a
 * one-line error, and the settings are then examined through the same typed getters and export
 * helpers that take a SettingsDictionary. The later tests hold the shipped projects to stricter
 * rules: complete keys, matching font entries and identical bytes when written again.
 */
#include "platform/Color.h"
#include "platform/Files.h"
#include "platform/Font.h"
#include "platform/Gradient.h"
#include "platform/Image.h"
#include "project/ExportConfig.h"
#include "project/GradientColor.h"
#include "platform/Archive.h"
#include "project/ProjectFile.h"
#include "project/QMIncludedGlyph.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The directory macros must expand to string literals, since they are joined to the rest of the
// path at compile time.
const QString kFixtures = QStringLiteral(LETTERKILN_FIXTURE_DIR "/project");
const QString kDefaultProject = QStringLiteral(LETTERKILN_SOURCE_DIR "/resources/defaultFont.LetterkilnProject");

// After a failed read the test goes on with empty settings, so the error is reported and an empty
// optional is never dereferenced.
lk::SettingsDictionary readOrFail(const QString& path)
{
    const lk::ProjectReadResult result = lk::readProjectFile(path);
    EXPECT_TRUE(result.settings) << result.error.toStdString();
    return result.settings.value_or(lk::SettingsDictionary());
}

TEST(ProjectFile, RefusedFilesGiveOneLineNamingTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bad.LetterkilnProject"));
    const struct {
        const char* name;
        // A QByteArray, not a C string, because the binary case contains zero bytes; its length of
        // 16 is given so that they do not end it early.
        QByteArray bytes;
        // Positions count from 1. In the truncated text the unexpected t is the tenth character,
        // and of 100 opening brackets the 65th is the first one past 64 levels.
        const char* reason;
    } cases[] = {
        {"root array", "[{\"fill\": true}]", "its root value is an array, not an object"},
        {"root string", "\"fill\"", "its root value is a string, not an object"},
        {"root null", "null", "its root value is null, not an object"},
        {"truncated", "{\"fill\": tr", "the text is not valid JSON: unexpected character 't' at line 1, column 10"},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "the text is not valid UTF-8"},
        {"deep", QByteArray(100, '[') + QByteArray(100, ']'), "values are nested deeper than 64 levels at line 1, column 65"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is an optional error, so false means success, the opposite of writeFile on
        // the next line. A good project is put at the path first, so the refusal below must come
        // from the damaged bytes that replace it.
        ASSERT_FALSE(lk::writeProjectFile(path, lk::SettingsDictionary()));
        ASSERT_TRUE(lk::writeFile(path, c.bytes));
        const lk::ProjectReadResult result = lk::readProjectFile(path);
        EXPECT_FALSE(result.settings);
        EXPECT_EQ(result.error, QStringLiteral("Letterkiln project file '%1' is not a valid project: %2")
                                    .arg(path, QString::fromLatin1(c.reason)));
    }

    const QString missing = folder.filePath(QStringLiteral("missing.LetterkilnProject"));
    // For a file that cannot be opened only the beginning of the message is compared, and then
    // that it stays on a single line.
    const lk::ProjectReadResult result = lk::readProjectFile(missing);
    EXPECT_FALSE(result.settings);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("Letterkiln project file '%1' could not be read: ").arg(missing)))
        << result.error.toStdString();
    EXPECT_FALSE(result.error.contains(QLatin1Char('\n')));
}

TEST(ProjectFile, SettingsReadersConvertWhatTheFileHolds)
{
    const lk::SettingsDictionary settings = readOrFail(kFixtures + QStringLiteral("/readers.LetterkilnProject"));
    EXPECT_EQ(settings.sizeForKey(QStringLiteral("textureAtlasViewSize")), (lk::Size{512, 0}));
    EXPECT_EQ(settings.intValueForKey(QStringLiteral("glyphPadding")), 3);
    EXPECT_EQ(settings.intValueForKey(QStringLiteral("fontXOffsetDelta")), -2);
    EXPECT_EQ(settings.intValueForKey(QStringLiteral("currentFontSize")), 48);
    EXPECT_EQ(settings.intValueForKey(QStringLiteral("textureAtlasSpacing")), 0);
    EXPECT_EQ(settings.floatValueForKey(QStringLiteral("outlineWidth")), 2.0f);
    EXPECT_TRUE(settings.boolValueForKey(QStringLiteral("fill")));
    EXPECT_FALSE(settings.boolValueForKey(QStringLiteral("outline")));
    EXPECT_FALSE(settings.boolValueForKey(QStringLiteral("shadow")));
    EXPECT_TRUE(settings.boolValueForKey(QStringLiteral("innerShadow")));
    EXPECT_FALSE(settings.boolValueForKey(QStringLiteral("npotTexture")));
    // objectForKey returns an optional, so a caller can tell that no colour could be read. The
    // number, boolean and string readers have no such sign: they give 0, false or an empty string.
    EXPECT_FALSE(settings.objectForKey<lk::Color>(QStringLiteral("fillColor")));
    EXPECT_EQ(settings.objectForKey<lk::Color>(QStringLiteral("shadowColor")), (lk::Color{0, 0, 0, 0.5}));
    EXPECT_TRUE(settings.stringForKey(QStringLiteral("previewText")).isEmpty());
}

TEST(ProjectFile, OlderProjectsReadWithWhatIsReadable)
{
    const lk::SettingsDictionary settings = readOrFail(kFixtures + QStringLiteral("/older-project.LetterkilnProject"));

    const QVariantList glyphs = settings.value(QStringLiteral("includedGlyphsArray")).toList();
    ASSERT_EQ(glyphs.size(), 3); // the record of an unknown class is left out
    // The second record's text is U+1170, which is only the low 16 bits of its number 70000
    // (0x11170). The two disagree and both are kept as read; the code is not worked out again from
    // the text.
    const auto glyph = [&](int i) { return glyphs.at(i).value<lk::QMIncludedGlyph>(); };
    EXPECT_EQ(glyph(0), (lk::QMIncludedGlyph{QStringLiteral("a"), 97, 68, lk::QMFont(QStringLiteral("Liberation Sans"))}));
    // 70000 is a code point (U+11170): kept whole; a glyph index keeps its low 16 bits.
    EXPECT_EQ(glyph(1), (lk::QMIncludedGlyph{QString(QChar(char16_t(0x1170))), 70000, 65535, lk::QMFont()}));
    EXPECT_EQ(glyph(2), (lk::QMIncludedGlyph{QString(), 0, 65535, lk::QMFont()}));

    const QVariantMap stops = settings.value(QStringLiteral("fillGradientColors")).toMap();
    // The stop without a colour is no stop; it stays as it was read, for the file.
    EXPECT_EQ(stops.keys(), (QStringList{QStringLiteral("color0"), QStringLiteral("color1"), QStringLiteral("color2")}));
    // The type is what tells an unread record from a stop: value<GradientColor>() on it would just
    // give a default stop.
    EXPECT_EQ(stops.value(QStringLiteral("color2")).metaType(), QMetaType::fromType<lk::UnreadArchiveValue>());
    EXPECT_EQ(stops.value(QStringLiteral("color1")).value<lk::GradientColor>(), (lk::GradientColor{1.0f, lk::Color{0, 0, 1, 1}}));
    EXPECT_EQ(settings.objectForKey<lk::Gradient>(QStringLiteral("outlineGradient"))->numberOfColorStops(), 2);

    const QList<lk::ExportConfig> configs = lk::exportConfigsInSettings(settings);
    ASSERT_EQ(configs.size(), 2);
    EXPECT_TRUE(configs.at(0).kerningInfo);
    EXPECT_EQ(configs.at(0).relativeSize, 0.0f);
    EXPECT_EQ(configs.at(1).relativeSize, 0.5f);
    // The problem's index is the place of the configuration at fault in the list. The first has
    // size 0 and is reported; the second, with 0.5, is not.
    EXPECT_EQ(lk::validateExportConfigs(configs)->index, 0);
}

TEST(ProjectFile, WriteThenReadKeepsEverythingAndReplacesTheOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("p.LetterkilnProject"));
    // The old contents are not a project, so the successful read further down proves that they
    // were replaced and not added to.
    ASSERT_TRUE(lk::writeFile(path, "old contents"));

    QImage pixels(2, 2, QImage::Format_RGBA8888);
    pixels.fill(qRgba(20, 40, 60, 255));
    lk::SettingsDictionary settings;
    settings.setIntValue(3, QStringLiteral("glyphPadding"));
    settings.setFloatValue(2.5f, QStringLiteral("outlineWidth"));
    settings.setBoolValue(true, QStringLiteral("fill"));
    // The width has a fraction on purpose: whatever setSize stores for 256.9 must be what the file
    // gives back.
    settings.setSize(lk::Size{256.9, 128}, QStringLiteral("textureAtlasViewSize"));
    settings.setValue(QStringLiteral("fillColor"), QVariant::fromValue(lk::Color{1, 0.5, 0, 1}));
    settings.setValue(QStringLiteral("fillImage"), QVariant::fromValue(lk::Image(pixels)));
    // Metrics are nested two deep, character first and metric key second, and the values differ in
    // type, so the whole tree is compared after reading.
    settings.setValue(QStringLiteral("glyphMetrics"),
                      QVariantMap{{QStringLiteral("a"), QVariantMap{{QStringLiteral("xAdvanceDelta"), qint64(2)},
                                                                    {QStringLiteral("manualImage"), true}}}});
    settings.setValue(QStringLiteral("includedGlyphsArray"),
                      QVariantList{QVariant::fromValue(lk::QMIncludedGlyph{QStringLiteral("b"), 98, 69, lk::QMFont(QStringLiteral("DejaVu Sans"))})});
    settings.setValue(QStringLiteral("exportConfigArray"), lk::exportConfigArray({lk::ExportConfig()}));

    ASSERT_FALSE(lk::writeProjectFile(path, settings));
    // The project must be the only file in the folder afterwards, so a temporary file used while
    // writing may not be left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("p.LetterkilnProject")});
    const lk::SettingsDictionary read = readOrFail(path);
    // Floats come back as doubles of the same value, which compare equal.
    EXPECT_EQ(read.value(QStringLiteral("outlineWidth")).typeId(), QMetaType::Double);
    EXPECT_EQ(read, settings);
    // A deep copy has to equal what a trip through the file gives, so either one can stand in for
    // the other.
    EXPECT_EQ(lk::deepCopyOfSettings(settings), read);

    // A missing folder is not created on the way; the call returns an error, which is true as an
    // optional.
    EXPECT_TRUE(lk::writeProjectFile(folder.filePath(QStringLiteral("no/such/folder/p.LetterkilnProject")), settings));
}

TEST(ProjectFile, DefaultProjectHasEveryKeyANewProjectNeeds)
{
    const lk::SettingsDictionary settings = readOrFail(kDefaultProject);

    const std::optional<lk::Font> font = settings.objectForKey<lk::Font>(QStringLiteral("currentFont"));
    ASSERT_TRUE(font);
    // An entry can be present and still hold a null font, so both are checked before the font is
    // used.
    ASSERT_FALSE(font->isNull());
    // The family and the size are stored twice, in the font and under keys of their own, and the
    // two places must agree.
    EXPECT_EQ(font->familyName(), settings.stringForKey(QStringLiteral("currentFontName")));
    EXPECT_EQ(font->pointSize(), double(settings.intValueForKey(QStringLiteral("currentFontSize"))));
    for (const char* key : {"fillColor", "outlineColor", "shadowColor", "textureAtlasBackgroundColor", "innerShadowColor"})
        EXPECT_TRUE(settings.objectForKey<lk::Color>(QString::fromLatin1(key))) << key;
    for (const char* key : {"fillGradient", "outlineGradient"})
        EXPECT_TRUE(settings.objectForKey<lk::Gradient>(QString::fromLatin1(key))) << key;

    QString printableAscii;
    // The range runs from "!" to "~", 94 characters. The space is added after them, not before,
    // because the string is compared in order.
    for (char16_t c = 0x21; c <= 0x7E; ++c)
        printableAscii.append(QChar(c));
    EXPECT_EQ(settings.stringForKey(QStringLiteral("includedGlyphs")), printableAscii + QLatin1Char(' '));
    // A new project names its glyphs only through the string above; the array of glyph records
    // does not exist yet.
    EXPECT_FALSE(settings.contains(QStringLiteral("includedGlyphsArray")));
    EXPECT_EQ(settings.sizeForKey(QStringLiteral("textureAtlasViewSize")), (lk::Size{512, 512}));
    EXPECT_TRUE(settings.contains(QStringLiteral("innerShadow"))); // its presence makes the shadow a drop shadow
    // The entry has to be there as an empty map. A missing key would give an invalid variant,
    // which is not equal to one.
    EXPECT_EQ(settings.value(QStringLiteral("glyphMetrics")), QVariant(QVariantMap()));

    const QList<lk::ExportConfig> configs = lk::exportConfigsInSettings(settings);
    ASSERT_EQ(configs.size(), 1);
    EXPECT_EQ(configs.at(0).filename, QStringLiteral("defaultFont"));
    // An empty result means that no configuration has a problem.
    EXPECT_FALSE(lk::validateExportConfigs(configs));

    // Every setting the generator, the renderer or the workspace reads from a new project.
    for (const char* key :
         {"substituteGlyphs", "manualFontSubstitution", "subFontTitle", "showSubstitutedGlyphs", "autoSizeTextureAtlas",
          "npotTexture", "textureAtlasSpacing", "glyphPadding", "textureAntiAliasing", "nonTransparentGlyphs",
          "showAllBounds", "fixedWidthGlyphs", "glyphFixedWidth", "adjustPaddingMetrics", "outlineAdjustsMetrics",
          "fill", "fillType", "fillAngle", "fillImageScale", "fillSmoothness", "outline", "outlineWidth",
          "outlineStyle", "outlineFillType", "outlineAngle", "outlineJoinStyle", "outlineMitreLimit",
          "outlineSmoothness", "shadow", "shadowType", "shadowOffsetX", "shadowOffsetY", "shadowBlurRadius",
          "innerShadowType", "innerShadowOffsetX", "innerShadowOffsetY", "innerShadowBlurRadius",
          "fontXAdvanceDelta", "fontXOffsetDelta", "fontYOffsetDelta", "exportType", "exportKerningInfo",
          "pngOutline", "verbose", "previewText", "previewSizeIndex", "renderPoint", "textRotation", "useKerningState"})
        EXPECT_TRUE(settings.contains(QString::fromLatin1(key))) << key;
}

TEST(ProjectFile, ShippedProjectsRoundTripByteForByte)
{
    const QString examples = QStringLiteral(LETTERKILN_SOURCE_DIR "/examples");
    QStringList paths{kDefaultProject};
    for (const QString& name : QDir(examples).entryList({QStringLiteral("*.LetterkilnProject")}, QDir::Files))
        paths.append(examples + QLatin1Char('/') + name);
    // Listing a folder that does not exist gives an empty list, not an error. Asking for the
    // default project and at least two examples keeps the loop from passing with hardly anything
    // checked.
    ASSERT_GE(paths.size(), 3);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const lk::SettingsDictionary settings = readOrFail(path);
        const std::optional<lk::Font> font = settings.objectForKey<lk::Font>(QStringLiteral("currentFont"));
        ASSERT_TRUE(font && !font->isNull());
        EXPECT_EQ(font->familyName(), settings.stringForKey(QStringLiteral("currentFontName")));
        // The comparison is of bytes, not of values, so key order, spacing and the form of numbers
        // must all match. Saving a shipped project unchanged therefore leaves its file the same.
        EXPECT_EQ(lk::projectData(settings), lk::readFile(path, lk::kMaxArchiveBytes).bytes);
    }
}

} // namespace
