/*
 * Checks how project records are written to and read from the JSON archive with the classes given
 * by lk::projectArchiveClasses(). Both helpers put the value under the key "v" of a root object:
 * one reads JSON written by hand, for input such as old or malformed records, and the other writes
 * a value and reads it back. The tests cover exact round trips, numbers out of range, missing or
 * mistyped keys, and records that cannot be decoded.
 */
#include "platform/Archive.h"
#include "project/ExportConfig.h"
#include "project/GradientColor.h"
#include "project/ProjectArchive.h"
#include "project/QMFont.h"
#include "project/QMIncludedGlyph.h"

#include <QVariantList>
#include <gtest/gtest.h>
#include <limits>

namespace {

// EXPECT_TRUE records a failed parse but does not leave the function, so the caller goes on with
// whatever the root holds.
QVariant readValue(const QByteArray& json)
{
    const lk::UnarchiveResult result = lk::unarchive("{\"v\": " + json + "}", lk::projectArchiveClasses());
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return result.root.toMap().value(QStringLiteral("v"));
}

QVariant roundTrip(const QVariant& value)
{
    const QByteArray text = lk::archivedData(QVariantMap{{QStringLiteral("v"), value}}, lk::projectArchiveClasses());
    return lk::unarchive(text, lk::projectArchiveClasses()).root.toMap().value(QStringLiteral("v"));
}

TEST(ProjectArchive, RecordsSurviveWriteThenRead)
{
    const lk::QMIncludedGlyph glyph{QStringLiteral("a"), 97, 68, lk::QMFont(QStringLiteral("Liberation Sans"))};
    const lk::QMIncludedGlyph astral{QStringLiteral("\U00020BB7"), 0x20BB7, 12, lk::QMFont(QStringLiteral("Kiln"))};
    // A lone low surrogate, which valid UTF-8 cannot hold as a character, must still come back
    // unchanged.
    const lk::QMIncludedGlyph halfPair{QString(QChar(char16_t(0xDE00))), 0xDE00, 0, lk::QMFont(QStringLiteral("DejaVu Sans"))};
    lk::ExportConfig config;
    config.overwrite = true;
    config.kerningInfo = true;
    config.outlineFlag = true;
    // 0.3f has no exact binary form, so the comparison below passes only if the text carries
    // enough digits to give the same float again.
    config.relativeSize = 0.3f;
    config.exportType = 9;
    // The quotation marks must be escaped in the JSON text and restored on reading.
    config.filename = QStringLiteral("hud \"big\"");
    lk::ExportConfig godot = config;
    godot.enginePreset = QStringLiteral("godot");
    // A name this program does not know is kept for the program that wrote it.
    lk::ExportConfig unknown = config;
    unknown.enginePreset = QStringLiteral("unreal-5");
    const lk::GradientColor stop{0.25f, lk::Color{0.5, 0.25, 1, 1}};

    for (const QVariant& value : {QVariant::fromValue(glyph), QVariant::fromValue(astral), QVariant::fromValue(halfPair),
                                  QVariant::fromValue(lk::QMFont(QStringLiteral("DejaVu Sans"))),
                                  QVariant::fromValue(config), QVariant::fromValue(godot),
                                  QVariant::fromValue(unknown), QVariant::fromValue(stop)}) {
        SCOPED_TRACE(value.typeName());
        const QVariant decoded = roundTrip(value);
        // The type is checked apart from the value because QVariant can find values of different
        // types equal, as it does with numbers.
        EXPECT_EQ(decoded.metaType(), value.metaType());
        EXPECT_EQ(decoded, value);
    }

    // The result of the last existence check belongs to the session, not to the file.
    config.fileAlreadyExists = true;
    EXPECT_FALSE(roundTrip(QVariant::fromValue(config)).value<lk::ExportConfig>().fileAlreadyExists);
}

// A configuration without a preset is stored as it was before presets existed.
TEST(ProjectArchive, ExportConfigWritesItsPresetOnlyWhenItHasOne)
{
    lk::ExportConfig config;
    const auto archived = [](const lk::ExportConfig& c) {
        return lk::archivedData(QVariantMap{{QStringLiteral("v"), QVariant::fromValue(c)}}, lk::projectArchiveClasses());
    };
    // The bare word is searched for, so a key written with an empty value would fail here too.
    EXPECT_FALSE(archived(config).contains("enginePreset"));
    config.enginePreset = QStringLiteral("pixi");
    EXPECT_TRUE(archived(config).contains("\"enginePreset\""));
    EXPECT_EQ(readValue(R"({"$class": "ExportConfig", "filename": "f"})").value<lk::ExportConfig>().enginePreset,
              QString());
}

// A code point is kept whole; beyond Unicode's range a character code keeps its low 16 bits, as
// glyph indices always do.
TEST(ProjectArchive, IncludedGlyphsKeepTheirCodePointTheGlyphIndexsLow16BitsAndTheFamilyOnly)
{
    // The same number is read into both fields. 70000 stays whole as a character but leaves 70000
    // - 65536 = 4464 as a glyph index. 1114111 (0x10FFFF) is the last code point; 1114112 is one
    // past it and its low 16 bits are 0. -1 has all its low bits set, which gives 65535, and 97.9
    // loses its fraction. A quoted number or a boolean is not converted and reads as 0.
    const struct {
        const char* number;
        char32_t charId;
        quint16 glyphId;
    } numbers[] = {
        {"97", 97, 97},           {"70000", 70000, 4464},     {"65535", 65535, 65535},
        {"1114111", 0x10FFFF, 65535}, {"1114112", 0, 0},      {"-1", 65535, 65535},
        {"97.9", 97, 97},         {"1e30", 65535, 65535},     {"\"97\"", 0, 0},
        {"true", 0, 0},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.number);
        const QByteArray json = QByteArray("{\"$class\": \"QMIncludedGlyph\", \"character\": \"x\", \"charId\": ") + n.number
                                + ", \"glyphId\": " + n.number + "}";
        const lk::QMIncludedGlyph glyph = readValue(json).value<lk::QMIncludedGlyph>();
        EXPECT_EQ(glyph.charId, n.charId);
        EXPECT_EQ(glyph.glyphId, n.glyphId);
    }

    // Older files stored U+1F600 as two records, one per UTF-16 half: the first, whose text is the
    // whole character, reads as that character; the second stays half of one.
    const struct {
        const char* record;
        // In the first row 55357 is 0xD83D, the first half of the text's own pair 0xD83D 0xDE00,
        // so the code becomes 0x1F600. In the third, 55356 is 0xD83C while the text begins with
        // 0xD83D; the two disagree, so the number stays as stored.
        char32_t charId;
    } halves[] = {
        {R"({"$class": "QMIncludedGlyph", "character": "\ud83d\ude00", "charId": 55357})", 0x1F600},
        {R"({"$class": "QMIncludedGlyph", "character": "\ude00", "charId": 56832})", 0xDE00},
        // A high half whose text is another character is not mended into that character.
        {R"({"$class": "QMIncludedGlyph", "character": "\ud83d\ude01", "charId": 55356})", 0xD83C},
        {R"({"$class": "QMIncludedGlyph", "character": "x", "charId": 55357})", 0xD83D},
    };
    for (const auto& h : halves) {
        SCOPED_TRACE(h.record);
        EXPECT_EQ(readValue(h.record).value<lk::QMIncludedGlyph>().charId, h.charId);
    }

    // Only the family is taken from a stored font record. The name is set from the family again,
    // so "Old Name" disappears, and the collection is left empty whatever the record says.
    const lk::QMIncludedGlyph withStaleEntry = readValue(R"({"$class": "QMIncludedGlyph", "character": "a",
        "font": {"$class": "QMFont", "family": "Liberation Sans", "name": "Old Name", "collection": 3,
                 "tableFont": {"$class": "Font", "postScriptName": "LiberationSans", "pointSize": 13}}})")
                                                   .value<lk::QMIncludedGlyph>();
    EXPECT_EQ(withStaleEntry.font.family, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(withStaleEntry.font.name, QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(withStaleEntry.font.collection.isEmpty());
}

TEST(ProjectArchive, ExportConfigReadsMissingAndWrongKeysAsZero)
{
    // A number serves as a boolean here: 1 reads as true. The missing relativeSize becomes 0,
    // which validation then reports by name, so the gap is not hidden behind a default.
    const lk::ExportConfig withoutSize =
        readValue(R"({"$class": "ExportConfig", "filename": "font", "exportType": 4, "overwrite": 1})").value<lk::ExportConfig>();
    EXPECT_EQ(withoutSize.relativeSize, 0.0f);
    EXPECT_EQ(withoutSize.exportType, 4);
    EXPECT_TRUE(withoutSize.overwrite);
    EXPECT_FALSE(withoutSize.kerningInfo);
    const auto problem = lk::validateExportConfigs({withoutSize});
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->title, QStringLiteral("Incorrect Relative Size"));

    // Values of another type are not converted: the string "1" gives size 0, "yes" gives false and
    // the number 7 gives an empty filename. 1e20 is a number but too large for an int, so it stops
    // at the largest one.
    const lk::ExportConfig wrongTypes = readValue(R"({"$class": "ExportConfig", "filename": 7, "relativeSize": "1",
        "exportType": 1e20, "kerningInfo": "yes"})").value<lk::ExportConfig>();
    EXPECT_TRUE(wrongTypes.filename.isEmpty());
    EXPECT_EQ(wrongTypes.relativeSize, 0.0f);
    EXPECT_EQ(wrongTypes.exportType, std::numeric_limits<int>::max());
    EXPECT_FALSE(wrongTypes.kerningInfo);

    // A number beyond the float range stops at the largest finite float and does not become
    // infinity.
    EXPECT_EQ(readValue(R"({"$class": "ExportConfig", "relativeSize": 1e300})").value<lk::ExportConfig>().relativeSize,
              std::numeric_limits<float>::max());
}

TEST(ProjectArchive, GradientStopNeedsItsColour)
{
    // Not a stop: kept unread, as it was, for the file.
    const QMetaType unread = QMetaType::fromType<lk::UnreadArchiveValue>();
    // Both a missing colour and a bare array in place of a Color record leave the whole record
    // unread; no default colour is put in.
    EXPECT_EQ(readValue(R"({"$class": "GradientColor", "location": 0.5})").metaType(), unread);
    EXPECT_EQ(readValue(R"({"$class": "GradientColor", "location": 0.5, "color": [1, 0, 0, 1]})").metaType(), unread);
    // A location past the end of the gradient is brought back to the end: 7 becomes 1.
    const lk::GradientColor clamped =
        readValue(R"({"$class": "GradientColor", "location": 7, "color": {"$class": "Color", "rgba": [1, 0, 0, 1]}})")
            .value<lk::GradientColor>();
    EXPECT_EQ(clamped, (lk::GradientColor{1.0f, lk::Color{1, 0, 0, 1}}));
}

} // namespace
