/*
 * Checks the JSON archive that stores settings: values are written to text and read back, and
 * hand-written text is read to see what is accepted, clamped, kept unread or refused. The helpers
 * share one class table, which maps records marked with "$class" to platform types in both
 * directions. Where a test needs the fields of a record as written, it parses the text with
 * parseJson, which leaves the class readers out. The font cases need DejaVu Sans and Liberation
 * Sans installed.
 */
#include "platform/Archive.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/FontService.h"
#include "platform/Gradient.h"
#include "platform/Image.h"
#include "platform/JsonText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantList>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const char* kDejaVuPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Built on first use and shared by the tests, so reading and writing agree on the same classes.
const lk::ArchiveClassTable& classes()
{
    static const lk::ArchiveClassTable table = lk::ArchiveClassTable::withPlatformClasses();
    return table;
}

lk::UnarchiveResult read(const QByteArray& text)
{
    return lk::unarchive(text, classes());
}

// A failed read is reported here but doesn't stop the caller, which goes on with an empty map; its
// later checks may then fail as a consequence.
QVariantMap readMap(const QByteArray& text)
{
    const lk::UnarchiveResult result = read(text);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return result.root.toMap();
}

// The value travels as the entry "v" of a dictionary, so the text has an object at its root
// whatever type is under test.
QVariant roundTrip(const QVariant& value)
{
    return readMap(lk::archivedData(QVariantMap{{QStringLiteral("v"), value}}, classes())).value(QStringLiteral("v"));
}

QImage smallPicture()
{
    QImage image(3, 2, QImage::Format_RGBA8888);
    const QRgb pixels[] = {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 255), qRgba(0, 0, 255, 255),
                           qRgba(10, 20, 30, 255), qRgba(200, 100, 50, 255), qRgba(1, 2, 3, 255)};
    // Fills row by row: i = 4 lands at column 1, row 1. The six opaque colours all differ, so a
    // swapped row, column or channel changes the picture.
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, pixels[i]);
    return image;
}

struct RoundTripCase {
    const char* name;
    QVariant written;
    QVariant expected; // what reads back: same value, with integers as qint64 and reals as double
};

TEST(Archive, EveryValueTypeSurvivesWriteThenRead)
{
    const lk::Gradient gradient({{0.0, lk::Color{1, 0, 0, 1}}, {0.4, lk::Color{0, 1, 0, 0.5}}, {1.0, lk::Color{0, 0, 1, 1}}});
    const lk::Image picture(smallPicture());
    // The same 3 by 2 pixels shown at 6 by 4 points, so the size can't be worked out from the
    // pixels and has to be stored.
    const lk::Image scaledPicture(smallPicture(), lk::Size{6, 4});
    const QUrl url(QStringLiteral("file:///home/me/fonts/My Title.otf"));
    const lk::Font font = lk::FontService::fontWithPostScriptName(QStringLiteral("DejaVuSans"), 48);
    ASSERT_FALSE(font.isNull());
    const QString loneHigh(QChar(char16_t(0xD83D)));
    const QString loneLow(QChar(char16_t(0xDE00)));

    // Several numbers sit where a shortcut would lose them. 9007199254740993 is 2^53 + 1 and would
    // become ...992 if it passed through a double; 0.1 + 0.2 is 0.30000000000000004 and needs all
    // 17 digits; 0.1f widened to double is about 0.100000001, but its shortest text, 0.1, reads
    // back as the double 0.1.
    const RoundTripCase cases[] = {
        {"true", true, true},
        {"false", false, false},
        {"zero", qint64(0), qint64(0)},
        {"negative integer", qint64(-7), qint64(-7)},
        {"integer beyond double precision", qint64(9007199254740993), qint64(9007199254740993)},
        {"int becomes qint64", int(42), qint64(42)},
        {"real", 0.5, 0.5},
        {"whole real stays real", 1.0, 1.0},
        {"negative whole real", -2.0, -2.0},
        {"large real", 1e300, 1e300},
        {"real needing 17 digits", 0.1 + 0.2, 0.1 + 0.2},
        {"float reads as the double of its shortest form", 0.1f, 0.1},
        {"empty string", QString(), QString()},
        {"escapes", QStringLiteral("quote \" backslash \\ newline \n tab \t bell \x07 slash /"),
         QStringLiteral("quote \" backslash \\ newline \n tab \t bell \x07 slash /")},
        {"non-ASCII", QStringLiteral("\u00e9\u00fc \u65e5\u672c \U0001F600"),
         QStringLiteral("\u00e9\u00fc \u65e5\u672c \U0001F600")},
        {"lone high surrogate", loneHigh, loneHigh},
        {"lone low surrogate", loneLow, loneLow},
        {"string list", QStringList{QStringLiteral("a"), QStringLiteral("b")},
         QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
        {"mixed list", QVariantList{qint64(1), 2.5, QStringLiteral("x"), true, QVariantList{}, QVariantMap{}},
         QVariantList{qint64(1), 2.5, QStringLiteral("x"), true, QVariantList{}, QVariantMap{}}},
        {"nested dictionaries",
         QVariantMap{{QStringLiteral("a"), QVariantMap{{QStringLiteral("b"), QVariantMap{{QStringLiteral("c"), qint64(1)}}}}}},
         QVariantMap{{QStringLiteral("a"), QVariantMap{{QStringLiteral("b"), QVariantMap{{QStringLiteral("c"), qint64(1)}}}}}}},
        {"colour", QVariant::fromValue(lk::Color{0.25, 0.5, 0.75, 0.125}), QVariant::fromValue(lk::Color{0.25, 0.5, 0.75, 0.125})},
        {"gradient", QVariant::fromValue(gradient), QVariant::fromValue(gradient)},
        {"picture", QVariant::fromValue(picture), QVariant::fromValue(picture)},
        {"picture with a point size of its own", QVariant::fromValue(scaledPicture), QVariant::fromValue(scaledPicture)},
        {"file URL", url, url},
        {"installed font", QVariant::fromValue(font), QVariant::fromValue(font)},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant decoded = roundTrip(c.written);
        // QVariant equality compares numbers across types, so an integer 1 equals a real 1.0. Only
        // this separate type check notices a whole real that came back as an integer.
        EXPECT_EQ(decoded.metaType(), c.expected.metaType()) << decoded.typeName();
        EXPECT_EQ(decoded, c.expected);
    }
}

TEST(Archive, NumbersKeepTheFormTheyWereWrittenIn)
{
    const QByteArray text = lk::archivedData(
        QVariantMap{{QStringLiteral("i"), qint64(3)}, {QStringLiteral("r"), 3.0}, {QStringLiteral("f"), 0.1f},
                    {QStringLiteral("e"), 1e30}},
        classes());
    // The real 3.0 keeps its ".0": without it the text would read back as an integer.
    EXPECT_EQ(text, QByteArray("{\n  \"e\": 1e+30,\n  \"f\": 0.1,\n  \"i\": 3,\n  \"r\": 3.0\n}\n"));

    // A fraction or an exponent makes a number real, so 3e0 is a double although its value is
    // whole. An integer too long for 64 bits falls back to a double, and 1e-400, below the
    // smallest double, becomes 0.
    const QVariantMap read = readMap(R"({"int": 3, "real": 3.0, "exponent": 3e0, "minusZero": -0,
        "beyond64Bits": 123456789012345678901234, "tiny": 1e-400})");
    EXPECT_EQ(read.value("int").typeId(), QMetaType::LongLong);
    EXPECT_EQ(read.value("real").typeId(), QMetaType::Double);
    EXPECT_EQ(read.value("exponent").typeId(), QMetaType::Double);
    EXPECT_EQ(read.value("minusZero"), QVariant(qint64(0)));
    EXPECT_EQ(read.value("beyond64Bits").typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(read.value("beyond64Bits").toDouble(), 1.2345678901234568e23);
    EXPECT_EQ(read.value("tiny"), QVariant(0.0));
}

TEST(Archive, WritesSortedPrettyText)
{
    const QVariantMap root{{QStringLiteral("b"), QVariantList{qint64(1), 2.5}},
                           {QStringLiteral("a"), QVariantMap{}},
                           {QStringLiteral("c"), QVariantList{QStringLiteral("x")}},
                           {QStringLiteral("colour"), QVariant::fromValue(lk::Color{1, 0, 0, 1})}};
    // Keys come out sorted, whatever order the map was written in above. A list of numbers stays
    // on one line, a list holding a string takes a line for each item, and an empty dictionary
    // closes at once.
    const QByteArray expected = "{\n"
                                "  \"a\": {},\n"
                                "  \"b\": [1, 2.5],\n"
                                "  \"c\": [\n"
                                "    \"x\"\n"
                                "  ],\n"
                                "  \"colour\": {\n"
                                "    \"$class\": \"Color\",\n"
                                "    \"rgba\": [1.0, 0.0, 0.0, 1.0]\n"
                                "  }\n"
                                "}\n";
    EXPECT_EQ(lk::archivedData(root, classes()), expected);
}

TEST(Archive, RefusedTextGivesOneLineSayingWhy)
{
    QByteArray garbage;
    // 151 is odd, so the 256 steps give each byte value once. The second byte is 158 (0x9E), a
    // continuation byte with no lead before it, which makes the text invalid UTF-8 right away.
    for (int i = 0; i < 256; ++i)
        garbage.append(char((i * 151 + 7) & 0xFF));
    const QByteArray deepest = QByteArray(lk::kMaxArchiveDepth + 1, '[') + QByteArray(lk::kMaxArchiveDepth + 1, ']');

    const struct {
        const char* name;
        QByteArray text;
        const char* error;
    } cases[] = {
        {"empty", "", "the text is empty"},
        {"truncated", "{\"a\": [1, 2", "the text is not valid JSON: unexpected end of text at line 1, column 12"},
        {"binary garbage", garbage, "the text is not valid UTF-8"},
        {"overlong UTF-8", "[\"\xC0\xAF\"]", "the text is not valid UTF-8"},
        {"UTF-8 cut off at the end", "[\"ab\xE2\x82", "the text is not valid UTF-8"},
        {"text after the value", "{\"a\": 1}\n x", "the text is not valid JSON: unexpected text after the end at line 2, column 2"},
        {"single quotes", "{'a': 1}", "the text is not valid JSON: unexpected character ''' at line 1, column 2"},
        {"control character in a string", "{\"a\": \"x\ty\"}",
         "the text is not valid JSON: control character in a string at line 1, column 9"},
        {"bad escape", "[\"\\q\"]", "the text is not valid JSON: invalid escape in a string at line 1, column 4"},
        {"short unicode escape", "[\"\\u12\"]", "the text is not valid JSON: invalid \\u escape at line 1, column 7"},
        {"leading zero", "[01]", "the text is not valid JSON: unexpected character '1' at line 1, column 3"},
        {"NaN", "[NaN]", "the text is not valid JSON: unexpected character 'N' at line 1, column 2"},
        {"too deep", deepest, "values are nested deeper than 64 levels at line 1, column 65"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const lk::UnarchiveResult result = read(c.text);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error.toStdString(), c.error);
        // A refused text yields no partial root, even when, as in the truncated case, some values
        // had already been parsed.
        EXPECT_FALSE(result.root.isValid());
    }

    // Exactly the maximum depth still reads; the case above fails with one bracket more.
    const QByteArray deepestAllowed = QByteArray(lk::kMaxArchiveDepth, '[') + QByteArray(lk::kMaxArchiveDepth, ']');
    EXPECT_TRUE(read(deepestAllowed).ok());
    EXPECT_EQ(read("\xEF\xBB\xBF[true]").root, QVariant(QVariantList{true})); // a byte-order mark is fine
}

TEST(Archive, PlainValuesThatDoNotReadAreDroppedAndRecordsKeptAsRead)
{
    const QByteArray text = R"({
        "unknownClass": {"$class": "Spaceship", "speed": 3},
        "classIsNotAString": {"$class": 5},
        "colourOfThreeComponents": {"$class": "Color", "rgba": [1, 1, 1]},
        "colourOfStrings": {"$class": "Color", "rgba": ["1", 1, 1, 1]},
        "colourWithoutComponents": {"$class": "Color"},
        "pictureNotBase64": {"$class": "Image", "png": "*** not base64 ***"},
        "pictureNotPng": {"$class": "Image", "png": "aGVsbG8="},
        "pictureAsNumber": {"$class": "Image", "png": 12},
        "urlAsNumber": {"$class": "URL", "url": 5},
        "gradientWithoutStopList": {"$class": "Gradient", "stops": "red"},
        "nested": {"image": {"$class": "Image", "png": "aGVsbG8="}},
        "null": null,
        "tooLargeForADouble": 1e400,
        "list": [1, {"$class": "Spaceship"}, null, 2],
        "kept": "yes"
    })";
    const QVariantMap read = readMap(text);
    // These records stay in the map as UnreadArchiveValue. The keys "null" and
    // "tooLargeForADouble" are in neither list, so the comparison of keys below also proves that
    // they were dropped.
    const QStringList unread{QStringLiteral("classIsNotAString"), QStringLiteral("colourOfStrings"),
                             QStringLiteral("colourOfThreeComponents"), QStringLiteral("colourWithoutComponents"),
                             QStringLiteral("gradientWithoutStopList"), QStringLiteral("pictureAsNumber"),
                             QStringLiteral("pictureNotBase64"), QStringLiteral("pictureNotPng"),
                             QStringLiteral("unknownClass"), QStringLiteral("urlAsNumber")};
    const QStringList plain{QStringLiteral("kept"), QStringLiteral("list"), QStringLiteral("nested")};
    QStringList all = unread + plain;
    // A QVariantMap returns its keys sorted, so the joined list has to be sorted before the two
    // can be equal.
    all.sort();
    EXPECT_EQ(read.keys(), all);
    for (const QString& key : unread) {
        // No reader takes it for a value of its class.
        EXPECT_EQ(read.value(key).metaType(), QMetaType::fromType<lk::UnreadArchiveValue>()) << key.toStdString();
    }
    // Inside a list the unknown record is dropped along with the null, unlike a record under a
    // dictionary key.
    EXPECT_EQ(read.value("list"), QVariant(QVariantList{qint64(1), qint64(2)}));

    // Written again, each record is what the text held, field for field.
    const QVariantMap original = lk::parseJson(text, lk::kMaxArchiveDepth, lk::kMaxArchiveValues).value.toMap();
    const QVariantMap written =
        lk::parseJson(lk::archivedData(read, classes()), lk::kMaxArchiveDepth, lk::kMaxArchiveValues).value.toMap();
    // "nested" is compared too because its unreadable picture lies one level down. "list" is left
    // out: it lost two entries on reading and can't match the original.
    for (const QString& key : unread + QStringList{QStringLiteral("nested")})
        EXPECT_EQ(written.value(key), original.value(key)) << key.toStdString();
}

TEST(Archive, RecordFieldsAreClampedToTheirRange)
{
    // Components are clamped to 0 to 1, so -1, 2, 0.5 and 1e300 give 0, 1, 0.5 and 1. Of the four
    // stops, the one with a text location and the one without a colour go; 1.5 becomes 1 and -3
    // becomes 0, leaving red at 0 and blue at 1.
    const QVariantMap read = readMap(R"({
        "colour": {"$class": "Color", "rgba": [-1, 2, 0.5, 1e300]},
        "gradient": {"$class": "QMGradient", "colorSpace": "genericRGB", "stops": [
            {"location": 1.5, "color": [0, 0, 1, 1]},
            {"location": "start", "color": [1, 1, 1, 1]},
            {"location": 0.5},
            {"location": -3, "color": [1, 0, 0, 1]}]}
    })");
    EXPECT_EQ(read.value("colour").value<lk::Color>(), (lk::Color{0, 1, 0.5, 1}));
    // An older gradient class reads as a gradient; unreadable stops are left out.
    const lk::Gradient expected({{0.0, lk::Color{1, 0, 0, 1}}, {1.0, lk::Color{0, 0, 1, 1}}});
    ASSERT_EQ(read.value("gradient").metaType(), QMetaType::fromType<lk::Gradient>());
    EXPECT_EQ(read.value("gradient").value<lk::Gradient>(), expected);
}

TEST(Archive, WritingLeavesOutWhatCannotBeRead)
{
    const QVariantMap written{{QStringLiteral("$class"), QStringLiteral("Color")},
                              {QStringLiteral("nan"), std::numeric_limits<double>::quiet_NaN()},
                              {QStringLiteral("infinity"), std::numeric_limits<double>::infinity()},
                              {QStringLiteral("bytes"), QByteArray("raw")},
                              {QStringLiteral("kept"), qint64(1)}};
    // A plain dictionary cannot pass for a record, and numbers JSON cannot hold read as absent.
    EXPECT_EQ(readMap(lk::archivedData(written, classes())), (QVariantMap{{QStringLiteral("kept"), qint64(1)}}));
}

TEST(Archive, FontsResolveByPostScriptNameThenFamily)
{
    // "byName" has a wrong family on purpose: the PostScript name must win. "byFamily" has only
    // its family to go by. /dev/zero supplies bytes without end, so a reader that tried to load it
    // whole would never return.
    const QVariantMap read = readMap(R"({
        "byName": {"$class": "Font", "postScriptName": "LiberationSans", "family": "Wrong Family", "pointSize": 20},
        "byFamily": {"$class": "Font", "postScriptName": "NoSuchFont-Regular", "family": "DejaVu Sans", "pointSize": 12.5},
        "nowhere": {"$class": "Font", "postScriptName": "NoSuchFont-Regular", "family": "No Such Family", "pointSize": 12},
        "fileThatIsADevice": {"$class": "Font", "postScriptName": "NoSuchFont-Regular", "file": "/dev/zero", "pointSize": 12}
    })");
    const lk::Font byName = read.value("byName").value<lk::Font>();
    EXPECT_EQ(byName.familyName(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(byName.pointSize(), 20);
    const lk::Font byFamily = read.value("byFamily").value<lk::Font>();
    EXPECT_EQ(byFamily.postScriptName(), QStringLiteral("DejaVuSans"));
    EXPECT_EQ(byFamily.pointSize(), 12.5);
    // Unresolved fonts stay fonts (null ones), so that the font check can report them.
    for (const char* key : {"nowhere", "fileThatIsADevice"}) {
        // The type comes first because value<lk::Font>() hands back a default font for any other
        // type, which could hide a record that wasn't read as a font.
        ASSERT_EQ(read.value(key).metaType(), QMetaType::fromType<lk::Font>()) << key;
        EXPECT_TRUE(read.value(key).value<lk::Font>().isNull()) << key;
    }
    // Written again, each keeps the names it came with, so that a project saved on a machine
    // without its font still names that font.
    const auto record = [](const QVariant& value) {
        // Stops at plain JSON, so the checks see the stored names and not a font resolved from
        // them.
        return lk::parseJson(lk::archivedData(value, classes()), lk::kMaxArchiveDepth).value.toMap();
    };
    const QVariantMap nowhere = record(read.value("nowhere"));
    EXPECT_EQ(nowhere.value("postScriptName").toString(), QStringLiteral("NoSuchFont-Regular"));
    EXPECT_EQ(nowhere.value("family").toString(), QStringLiteral("No Such Family"));
    EXPECT_EQ(nowhere.value("pointSize").toDouble(), 12);
    EXPECT_FALSE(nowhere.contains("file"));
    // The path is kept although no font could be loaded from it.
    EXPECT_EQ(record(read.value("fileThatIsADevice")).value("file").toString(), QStringLiteral("/dev/zero"));
    // Resizing an unresolved font must reach the record as well: the size goes from 12 to 30.
    EXPECT_EQ(record(QVariant::fromValue(read.value("nowhere").value<lk::Font>().withSize(30))).value("pointSize").toDouble(), 30);
}

TEST(Archive, AFontOpenedFromAFileKeepsItsPath)
{
    QTemporaryDir folder;
    // The copy has the same PostScript name as the installed font, so only the path tells the two
    // apart. The temporary folder is deleted with its object, which therefore has to outlive the
    // reads.
    const QString copy = folder.filePath(QStringLiteral("Copy.ttf"));
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(kDejaVuPath), copy));
    const QList<lk::Font> fromFile = lk::FontService::fontsFromFile(copy, 30);
    ASSERT_FALSE(fromFile.isEmpty());
    const lk::Font installed = lk::FontService::fontWithPostScriptName(QStringLiteral("DejaVuSans"), 30);

    // The records as written, before any class reads them.
    auto record = [](const lk::Font& font) {
        return lk::parseJson(lk::archivedData(QVariant::fromValue(font), classes()), lk::kMaxArchiveDepth).value.toMap();
    };
    EXPECT_EQ(record(fromFile.first()).value("file").toString(), copy);
    // An installed font is stored by name alone, so its record isn't tied to one machine's font
    // folder.
    EXPECT_FALSE(record(installed).contains("file"));
    EXPECT_EQ(record(installed).value("postScriptName").toString(), QStringLiteral("DejaVuSans"));
}

} // namespace
