// Kerned projects exported to the page "hüd€.png" and loaded by the readers games use: one in a
// font named outside ASCII ("Café Sans", the characters of "AVA Tä €"), and one of characters
// beyond U+FFFF ("Kiln Astral": "A😀𠮷", kerned A-😀 and 😀-𠮷). The readers: the parse-bmfont modules,
// PixiJS's and Phaser's own parsers (in node), and LÖVE (under a virtual X display) loading the
// text file, drawing each glyph and a line. Every reader must read every glyph field, the page
// name and every kerning pair as the text file states them, and LÖVE must draw the glyphs where
// the atlas and the offsets put them and the line at the advances and kerning the file gives.

#include "cli/ExportEndToEndSupport.h"
#include "cli/FixtureFontSupport.h"

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <ostream>
#include <gtest/gtest.h>

namespace lk {
namespace {

using test::CharFacts;
using test::FontFacts;
using test::KerningFacts;

const QString kBase = QStringLiteral("h\u00fcd\u20ac");

struct EngineCase {
    const char* name;
    const char* project;
    QString face;
    QString characters; // the project's glyph set
    QString line;
    int kerningsAtLeast;
};

std::ostream& operator<<(std::ostream& out, const EngineCase& c) { return out << c.name; }

const EngineCase kEngineCases[] = {
    // Café Sans kerns A-V, V-A, T-A, T-ä and V-ä at least, whole pixels at 32 points.
    {"cafe", "kerned-cafe.LetterkilnProject", QStringLiteral("Caf\u00e9 Sans"), QStringLiteral("AV T\u00e4\u20ac"),
     QStringLiteral("AVA T\u00e4 \u20ac"), 5},
    {"astral", "kerned-astral.LetterkilnProject", QStringLiteral("Kiln Astral"),
     QStringLiteral("A \U0001F600\U00020BB7"), QStringLiteral("A\U0001F600\U00020BB7 A\U0001F600"), 2},
};

QList<uint> codePoints(const QString& text) { return text.toUcs4(); }

QString readersFolder()
{
    return QStringLiteral(LETTERKILN_SOURCE_DIR "/tests/readers/");
}

// Runs a program and gives its standard output; a failure is described in *failure.
std::optional<QByteArray> run(const QString& program, const QStringList& arguments, std::string* failure,
                              const QString& workingDirectory = QString())
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        *failure = program.toStdString() + " was not found on PATH; tools/install-deps installs it";
        return std::nullopt;
    }
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(found, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *failure = program.toStdString() + " " + arguments.join(u' ').toStdString() + " failed: "
                   + process.readAllStandardError().toStdString() + process.readAllStandardOutput().toStdString();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

std::optional<QJsonObject> jsonObject(const std::optional<QByteArray>& bytes, std::string* failure)
{
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (!document.isObject()) {
        *failure = "no JSON object: " + error.errorString().toStdString();
        return std::nullopt;
    }
    return document.object();
}

QList<KerningFacts> sortedPairs(QList<KerningFacts> pairs)
{
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// The three control files of each project, each in a folder of its own, exported once.
class EngineReaders : public ::testing::TestWithParam<EngineCase> {
protected:
    static void SetUpTestSuite() { fonts_ = new test::FixtureFonts; }
    static void TearDownTestSuite()
    {
        for (auto& folder : folders_)
            delete folder.second;
        folders_.clear();
        delete fonts_;
    }

    static QTemporaryDir& folder()
    {
        QTemporaryDir*& made = folders_[GetParam().name];
        if (made)
            return *made;
        made = new QTemporaryDir;
        for (const char* token : {"PlainText-fnt", "XML-fnt", "Binary-fnt"}) {
            QDir(made->path()).mkdir(QString::fromUtf8(token));
            const test::FullResult result = test::runLetterkilnFully(
                {test::endToEndFixture(QString::fromUtf8(GetParam().project)), controlBase(token),
                 QStringLiteral("-fo"), QString::fromUtf8(token)},
                made->path(), std::nullopt, fonts_->environment());
            if (result.status != 0 || result.standardOutput != test::heading())
                ADD_FAILURE() << token << " export: status " << result.status << ", "
                              << result.standardOutput.toStdString();
        }
        return *made;
    }

    static QString controlBase(const char* token)
    {
        return folder().filePath(QString::fromUtf8(token) + QLatin1Char('/') + kBase);
    }
    static QString controlFile(const char* token) { return controlBase(token) + QStringLiteral(".fnt"); }

    // What the text file states, read by our own parser: what every reader is held against.
    static FontFacts reference() { return test::parseTextControlFile(test::readBytes(controlFile("PlainText-fnt"))); }

    static test::FixtureFonts* fonts_;
    static std::map<std::string, QTemporaryDir*> folders_;
};

test::FixtureFonts* EngineReaders::fonts_ = nullptr;
std::map<std::string, QTemporaryDir*> EngineReaders::folders_;

TEST_P(EngineReaders, textFileHoldsTheKernedSetByCodePoint)
{
    const FontFacts facts = reference();
    EXPECT_EQ(facts.face, GetParam().face);
    EXPECT_EQ(facts.page, kBase + QStringLiteral(".png"));
    EXPECT_TRUE(QFileInfo::exists(controlBase("PlainText-fnt") + QStringLiteral(".png")));
    QList<int> ids;
    for (const CharFacts& c : facts.chars)
        ids.append(c.id);
    QList<int> expected;
    for (uint code : codePoints(GetParam().characters))
        expected.append(int(code));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
    ASSERT_TRUE(facts.kernings.has_value());
    EXPECT_GE(facts.kernings->size(), GetParam().kerningsAtLeast);
}

struct NodeReader {
    const char* name;
    const char* controlFile; // the export token whose file it reads
    bool readsPage;
    bool readsBase;
    bool truncates; // the binary layout truncates where the text layouts round
};

TEST_P(EngineReaders, everyNodeReaderReadsWhatTheTextFileStates)
{
    const FontFacts expected = reference();
    const QList<KerningFacts> expectedPairs = sortedPairs(*expected.kernings);
    const NodeReader readers[] = {
        {"bmfont-text", "PlainText-fnt", true, true, false}, {"bmfont-xml", "XML-fnt", true, true, false},
        {"bmfont-binary", "Binary-fnt", true, true, true},   {"pixi-text", "PlainText-fnt", true, true, false},
        {"pixi-xml", "XML-fnt", true, true, false},
        // Phaser is given the page picture by the game, so it reads no page name and no base.
        {"phaser-xml", "XML-fnt", false, false, false},
    };
    for (const NodeReader& reader : readers) {
        SCOPED_TRACE(reader.name);
        std::string failure;
        const std::optional<QJsonObject> font = jsonObject(
            run(QStringLiteral("node"),
                {readersFolder() + QStringLiteral("read-engines.js"), QString::fromUtf8(reader.name),
                 controlFile(reader.controlFile)},
                &failure),
            &failure);
        ASSERT_TRUE(font) << failure;
        const auto number = [&](const QJsonObject& o, const char* key) {
            return o.contains(QLatin1String(key)) ? test::integerOf(o, key) : -9999;
        };
        const bool t = reader.truncates;
        EXPECT_EQ(font->value(QStringLiteral("face")).toString(), expected.face);
        EXPECT_EQ(number(*font, "size"), expected.size);
        if (font->contains(QStringLiteral("unicode"))) {
            EXPECT_EQ(number(*font, "unicode"), 1);
        }
        EXPECT_PRED3(test::agrees, expected.lineHeight, number(*font, "lineHeight"), t);
        if (reader.readsBase) {
            EXPECT_PRED3(test::agrees, expected.base, number(*font, "base"), t);
        }
        if (reader.readsPage) {
            EXPECT_EQ(font->value(QStringLiteral("page")).toString(), expected.page);
        }

        QList<CharFacts> expectedChars = expected.chars;
        std::sort(expectedChars.begin(), expectedChars.end(),
                  [](const CharFacts& a, const CharFacts& b) { return a.id < b.id; });
        const QJsonArray chars = font->value(QStringLiteral("chars")).toArray();
        ASSERT_EQ(chars.size(), expectedChars.size());
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const QJsonObject read = chars.at(i).toObject();
            const CharFacts& e = expectedChars.at(i);
            SCOPED_TRACE("char " + std::to_string(e.id));
            EXPECT_EQ(number(read, "id"), e.id);
            EXPECT_EQ(number(read, "x"), e.x);
            EXPECT_EQ(number(read, "y"), e.y);
            EXPECT_EQ(number(read, "width"), e.width);
            EXPECT_EQ(number(read, "height"), e.height);
            EXPECT_EQ(number(read, "yoffset"), e.yoffset);
            EXPECT_PRED3(test::agrees, e.xoffset, number(read, "xoffset"), t);
            EXPECT_PRED3(test::agrees, e.xadvance, number(read, "xadvance"), t);
        }

        // A pair whose glyph the reader does not know reads as null, which matches nothing.
        QList<KerningFacts> pairs;
        for (const QJsonValue& item : font->value(QStringLiteral("kernings")).toArray()) {
            const QJsonObject k = item.toObject();
            pairs.append({number(k, "first"), number(k, "second"), number(k, "amount")});
        }
        EXPECT_EQ(sortedPairs(pairs), expectedPairs);
    }
}

// Where the pixels of a glyph's rectangle in the atlas have any alpha, relative to the
// rectangle: {left, top, right, bottom}; empty for a rectangle without ink.
QList<int> inkInRectangle(const QImage& atlas, const CharFacts& c)
{
    QList<int> ink;
    for (int y = c.y; y < c.y + c.height; ++y) {
        for (int x = c.x; x < c.x + c.width; ++x) {
            if (qAlpha(atlas.pixel(x, y)) == 0)
                continue;
            const int rx = x - c.x, ry = y - c.y;
            if (ink.isEmpty())
                ink = {rx, ry, rx, ry};
            ink = {std::min(ink[0], rx), std::min(ink[1], ry), std::max(ink[2], rx), std::max(ink[3], ry)};
        }
    }
    return ink;
}

QList<int> integers(const QJsonValue& value)
{
    QList<int> list;
    for (const QJsonValue& item : value.toArray())
        list << item.toInt(-9999);
    return list;
}

TEST_P(EngineReaders, loveDrawsEachGlyphAndTheLineWhereTheFileSays)
{
    const FontFacts expected = reference();
    const QString folder = EngineReaders::folder().filePath(QStringLiteral("PlainText-fnt"));
    // LÖVE runs the folder as its game, so the reader sits beside the control file and LÖVE finds
    // the page picture by the name the file gives, as a game would.
    for (const char* file : {"main.lua", "conf.lua"}) {
        QFile::remove(folder + QLatin1Char('/') + QLatin1String(file));
        ASSERT_TRUE(QFile::copy(readersFolder() + QStringLiteral("love/") + QLatin1String(file),
                                folder + QLatin1Char('/') + QLatin1String(file)));
    }
    const QString resultFile = EngineReaders::folder().filePath(QStringLiteral("love.json"));
    const QString linePicture = EngineReaders::folder().filePath(QStringLiteral("love-line.png"));
    std::string failure;
    const bool ran = run(QStringLiteral("xvfb-run"),
                         {QStringLiteral("-a"), QStringLiteral("love"), folder, resultFile,
                          kBase + QStringLiteral(".fnt"), GetParam().characters, GetParam().line, linePicture},
                         &failure)
                         .has_value();
    const std::optional<QJsonObject> love = jsonObject(test::readBytes(resultFile), &failure);
    ASSERT_TRUE(love) << failure << (ran ? "" : " (LÖVE did not run)");
    ASSERT_FALSE(love->contains(QStringLiteral("error"))) << love->value(QStringLiteral("error")).toString().toStdString();

    EXPECT_EQ(test::integerOf(*love, "lineHeight"), expected.lineHeight);
    EXPECT_EQ(test::integerOf(*love, "base"), expected.base);

    const QImage atlas(folder + QLatin1Char('/') + expected.page);
    ASSERT_FALSE(atlas.isNull());
    QMap<int, CharFacts> byId;
    for (const CharFacts& c : expected.chars)
        byId.insert(c.id, c);
    // Each glyph drawn alone at (32, 32): its pixels land at the pen plus its offsets.
    constexpr int kPen = 32;
    for (const QJsonValue& item : love->value(QStringLiteral("chars")).toArray()) {
        const QJsonObject read = item.toObject();
        const CharFacts c = byId.value(test::integerOf(read, "id"));
        SCOPED_TRACE("char " + std::to_string(c.id));
        EXPECT_EQ(test::integerOf(read, "advance"), c.xadvance);
        const QList<int> ink = inkInRectangle(atlas, c);
        if (ink.isEmpty()) {
            EXPECT_FALSE(read.value(QStringLiteral("ink")).toBool(true));
            continue;
        }
        const int left = kPen + c.xoffset, top = kPen + c.yoffset;
        EXPECT_EQ(integers(read.value(QStringLiteral("ink"))),
                  (QList<int>{left + ink[0], top + ink[1], left + ink[2], top + ink[3]}));
    }

    QList<KerningFacts> pairs;
    for (const QJsonValue& item : love->value(QStringLiteral("pairs")).toArray()) {
        const QJsonObject k = item.toObject();
        pairs.append({test::integerOf(k, "first"), test::integerOf(k, "second"), test::integerOf(k, "amount")});
    }
    EXPECT_EQ(sortedPairs(pairs), sortedPairs(*expected.kernings));

    // The line at (8, 8): each pen position is the advances and the kerning before it.
    QMap<std::pair<int, int>, int> kerning;
    for (const KerningFacts& k : *expected.kernings)
        kerning.insert({k.first, k.second}, k.amount);
    int pen = 8;
    QList<int> lineInk;
    const QList<uint> lineCodes = codePoints(GetParam().line);
    for (qsizetype i = 0; i < lineCodes.size(); ++i) {
        const CharFacts c = byId.value(int(lineCodes.at(i)));
        if (i > 0)
            pen += kerning.value({int(lineCodes.at(i - 1)), c.id});
        const QList<int> ink = inkInRectangle(atlas, c);
        if (!ink.isEmpty()) {
            const QList<int> at = {pen + c.xoffset + ink[0], 8 + c.yoffset + ink[1], pen + c.xoffset + ink[2],
                                   8 + c.yoffset + ink[3]};
            lineInk = lineInk.isEmpty() ? at
                                        : QList<int>{std::min(lineInk[0], at[0]), std::min(lineInk[1], at[1]),
                                                     std::max(lineInk[2], at[2]), std::max(lineInk[3], at[3])};
        }
        pen += c.xadvance;
    }
    const QJsonObject line = love->value(QStringLiteral("line")).toObject();
    EXPECT_EQ(test::integerOf(line, "width"), pen - 8);
    EXPECT_EQ(integers(line.value(QStringLiteral("ink"))), lineInk);
    EXPECT_FALSE(QImage(linePicture).isNull());
}

INSTANTIATE_TEST_SUITE_P(, EngineReaders, ::testing::ValuesIn(kEngineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// PixiJS finds a glyph by its letter, the text it sets, so every character must come back under its
// own letter, the double quote and the equals sign among them, from the text file as from the XML.
TEST(EngineReaderLetters, pixiFindsEveryCharacterUnderItsOwnLetter)
{
    QString characters;
    for (char16_t c = 0x21; c <= 0x7E; ++c)
        characters += QChar(c);
    for (char16_t c = 0xA1; c <= 0xFF; ++c)
        characters += QChar(c);
    QTemporaryDir folder;
    const std::pair<const char*, const char*> exports[] = {{"PlainText-fnt", "pixi-text"}, {"XML-fnt", "pixi-xml"}};
    for (const auto& [token, reader] : exports) {
        SCOPED_TRACE(token);
        const QString base = folder.filePath(QString::fromUtf8(token));
        const test::FullResult result =
            test::runLetterkilnFully({test::endToEndFixture(QStringLiteral("letters.LetterkilnProject")), base,
                                      QStringLiteral("-fo"), QString::fromUtf8(token), QStringLiteral("-in"), characters},
                                     folder.path());
        ASSERT_EQ(result.status, 0) << result.standardOutput.toStdString();
        std::string failure;
        const std::optional<QJsonObject> font = jsonObject(
            run(QStringLiteral("node"),
                {readersFolder() + QStringLiteral("read-engines.js"), QString::fromUtf8(reader), base + QStringLiteral(".fnt")},
                &failure),
            &failure);
        ASSERT_TRUE(font) << failure;

        QMap<int, QString> letterOfId;
        for (const QJsonValue& item : font->value(QStringLiteral("chars")).toArray())
            letterOfId.insert(test::integerOf(item.toObject(), "id"), item.toObject().value(QStringLiteral("letter")).toString());
        // The glyphs the file lists, the same in both layouts.
        const FontFacts written = test::parseTextControlFile(test::readBytes(folder.filePath(QStringLiteral("PlainText-fnt.fnt"))));
        ASSERT_EQ(letterOfId.size(), written.chars.size());
        ASSERT_TRUE(letterOfId.contains('"') && letterOfId.contains('='));
        for (const CharFacts& c : written.chars) {
            const char32_t character = char32_t(c.id);
            EXPECT_EQ(letterOfId.value(c.id), QString::fromUcs4(&character, 1)) << c.id;
        }
    }
}

} // namespace
} // namespace lk
