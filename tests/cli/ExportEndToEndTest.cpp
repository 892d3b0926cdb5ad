// Every export format end to end through the letterkiln process, on one small project
// (A V A W T o, the letters " & < \ and both spaces, DejaVu Sans at 24 points): the files
// each format writes, the real readers on every control file, the formats against each
// other, the kerning pairs against the font's own kern table, failed writes, relative
// sizes and the pictures.

#include "cli/ExportEndToEndSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>

namespace lk {
namespace {

using test::CharFacts;
using test::FontFacts;
using test::FullResult;
using test::KerningFacts;

const QString kProject = test::endToEndFixture(QStringLiteral("letters.LetterkilnProject"));
const QString kDejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The characters of the project's glyph set, in set order, each once: the project's text
// names A twice, and a character is one glyph however often it is given.
const QString kIncluded = QStringLiteral("AVWTo\"&<\\ \u00A0");
// The characters that have a picture: all but the two spaces.
const QList<int> kPictured = {34, 38, 60, 65, 84, 86, 87, 92, 111};

std::string text(const QByteArray& bytes)
{
    return bytes.toStdString();
}

void expectQuietRun(const FullResult& result)
{
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(text(result.standardOutput), text(test::heading()));
    EXPECT_EQ(text(result.standardError), "");
}

FullResult exportTo(const QString& output, const QStringList& switches, const QString& workingDirectory,
                    std::optional<rlim_t> fileSizeLimit = std::nullopt)
{
    return test::runLetterkilnFully(QStringList{kProject, output} + switches, workingDirectory, fileSizeLimit);
}

// ---- Which files each format writes ------------------------------------------------------

// The folder of one picture per glyph, for the SpriteKit-style formats.
QStringList glyphFolder(const QString& suffix)
{
    QStringList entries{QStringLiteral("B.atlas")};
    for (int code : kPictured)
        entries << QStringLiteral("B.atlas/%1%2.png").arg(code).arg(suffix);
    return entries;
}

struct FileSetCase {
    const char* name;
    QString output;          // relative to the working folder
    QList<QStringList> runs; // one export per switch list, one after the other
    QStringList expected;    // everything in the working folder afterwards
};

const std::vector<FileSetCase>& fileSetCases()
{
    static const std::vector<FileSetCase> cases = {
        {"PlainTextFnt", "B", {{"-fo", "PlainText-fnt"}}, {"B.fnt", "B.png"}},
        {"BinaryFnt", "B", {{"-fo", "Binary-fnt"}}, {"B.fnt", "B.png"}},
        {"PlainTextTxt", "B", {{"-fo", "PlainText-txt"}}, {"B.txt", "B.png"}},
        {"XmlFnt", "B", {{"-fo", "XML-fnt"}}, {"B.fnt", "B.png"}},
        {"XmlXml", "B", {{"-fo", "XML-xml"}}, {"B.xml", "B.png"}},
        {"LuaLua", "B", {{"-fo", "LUA-lua"}}, {"B.lua", "B.png"}},
        {"SKNonRetina", "B", {{"-fo", "SKNonRetina-skf"}}, QStringList{"B.skf"} + glyphFolder("")},
        {"SKRetina", "B", {{"-fo", "SKRetina-skf"}}, QStringList{"B@2x.skf"} + glyphFolder("@2x")},
        {"SKRetinaIphone", "B", {{"-fo", "SKRetinaIphone-skf"}},
         QStringList{"B@2x~iphone.skf"} + glyphFolder("@2x~iphone")},
        {"SKRetinaIpad", "B", {{"-fo", "SKRetinaIpad-skf"}}, QStringList{"B@2x~ipad.skf"} + glyphFolder("@2x~ipad")},
        {"AgkTxt", "B", {{"-fo", "AGK-txt"}}, {"B.txt", "B.png"}},
        {"OutlineBesideTheAtlas", "B", {{"-fo", "PlainText-fnt", "-ol"}}, {"B.fnt", "B.png", "B-outline.png"}},
        {"OutlineBesideTheGlyphFolder", "B", {{"-fo", "SKRetina-skf", "-ol"}},
         QStringList{"B@2x.skf", "B-outline.png"} + glyphFolder("@2x")},
        // Two runs to one base fill one folder with both sets of pictures.
        {"NonRetinaThenRetinaShareTheFolder", "B", {{"-fo", "SKNonRetina-skf"}, {"-fo", "SKRetina-skf"}},
         QStringList{"B.skf", "B@2x.skf"} + glyphFolder("") + glyphFolder("@2x").mid(1)},
        // The output argument is the base as typed: its extension stays and another follows.
        {"OutputExtensionIsKept", "out/font.fnt", {{"-fo", "PlainText-fnt"}},
         {"out", "out/font.fnt.fnt", "out/font.fnt.png"}},
    };
    return cases;
}

class ExportFileSet : public ::testing::TestWithParam<FileSetCase> {};

TEST_P(ExportFileSet, writesExactlyItsFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const FileSetCase& c = GetParam();
    ASSERT_TRUE(QDir(folder.path()).mkpath(QFileInfo(folder.filePath(c.output)).path()));
    for (const QStringList& switches : c.runs)
        expectQuietRun(exportTo(c.output, switches, folder.path()));
    QStringList expected = c.expected;
    expected.sort();
    EXPECT_EQ(test::entriesUnder(folder.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(, ExportFileSet, ::testing::ValuesIn(fileSetCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- One export of every format, read back ------------------------------------------------

struct Format {
    const char* token;
    const char* controlFile;
    const char* reader; // "agk" has no reader of its own
    bool truncates;     // the binary layouts truncate where the text layouts round
};

const std::vector<Format> kFormats = {
    {"PlainText-fnt", "B.fnt", "text", false},
    {"Binary-fnt", "B.fnt", "binary", true},
    {"PlainText-txt", "B.txt", "text", false},
    {"XML-fnt", "B.fnt", "xml", false},
    {"XML-xml", "B.xml", "xml", false},
    {"LUA-lua", "B.lua", "lua", false},
    {"SKNonRetina-skf", "B.skf", "skf", true},
    {"SKRetina-skf", "B@2x.skf", "skf", true},
    {"SKRetinaIphone-skf", "B@2x~iphone.skf", "skf", true},
    {"SKRetinaIpad-skf", "B@2x~ipad.skf", "skf", true},
    {"AGK-txt", "B.txt", "agk", false},
};

bool isSpriteKit(const Format& format)
{
    return QByteArray(format.reader) == "skf";
}

// Each format exported once, into its own folder named after its token.
class ExportedFormats : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        for (const Format& format : kFormats) {
            QDir(folder_->path()).mkdir(QString::fromUtf8(format.token));
            const FullResult result =
                exportTo(path(format.token, "B"), {QStringLiteral("-fo"), QString::fromUtf8(format.token)},
                         folder_->path());
            if (result.status != 0)
                ADD_FAILURE() << format.token << " export ended with status " << result.status;
        }
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    static QString path(const char* token, const QString& name)
    {
        return folder_->filePath(QString::fromUtf8(token) + QLatin1Char('/') + name);
    }
    static QString controlFile(const Format& format) { return path(format.token, QString::fromUtf8(format.controlFile)); }

    // Our own reading of the text control file is what every other file is held against.
    static FontFacts reference() { return test::parseTextControlFile(test::readBytes(controlFile(kFormats[0]))); }

    static QTemporaryDir* folder_;
};

QTemporaryDir* ExportedFormats::folder_ = nullptr;

// The smooth and packed flags are left out: the text layouts state them as constants.
void expectSameFont(const FontFacts& read, const FontFacts& expected, const Format& format)
{
    const bool lua = QByteArray(format.reader) == "lua";
    const bool truncates = format.truncates;
    EXPECT_EQ(read.face, expected.face);
    EXPECT_EQ(read.size, expected.size);
    EXPECT_EQ(read.padding, expected.padding);
    EXPECT_EQ(read.spacing, expected.spacing);
    EXPECT_EQ(read.page, expected.page);
    EXPECT_EQ(read.scaleW, expected.scaleW);
    EXPECT_EQ(read.scaleH, expected.scaleH);
    EXPECT_PRED3(test::agrees, expected.lineHeight, read.lineHeight, truncates);
    EXPECT_PRED3(test::agrees, expected.base, read.base, truncates);

    ASSERT_EQ(read.chars.size(), expected.chars.size());
    for (qsizetype i = 0; i < expected.chars.size(); ++i) {
        const CharFacts& e = expected.chars[i];
        const CharFacts& r = read.chars[i];
        SCOPED_TRACE("char " + std::to_string(e.id));
        EXPECT_EQ(r.id, e.id);
        EXPECT_EQ(r.x, e.x);
        EXPECT_EQ(r.y, e.y);
        EXPECT_EQ(r.width, e.width);
        EXPECT_EQ(r.height, e.height);
        EXPECT_EQ(r.yoffset, e.yoffset);
        EXPECT_PRED3(test::agrees, e.xoffset, r.xoffset, truncates);
        EXPECT_PRED3(test::agrees, e.xadvance, r.xadvance, truncates);
        EXPECT_EQ(r.page, 0);
        EXPECT_EQ(r.chnl, 0);
        // The text file leaves out a letter some readers would misread; Lua keeps every letter.
        if (lua) {
            EXPECT_EQ(r.letter, e.letter.isEmpty() ? QString(QChar(char16_t(e.id))) : e.letter);
        }
    }
    ASSERT_TRUE(read.kernings.has_value());
    EXPECT_EQ(*read.kernings, *expected.kernings);
    if (lua) {
        EXPECT_EQ(read.count, expected.count);
        EXPECT_EQ(read.kerningCount, expected.kerningCount);
    }
}

TEST_F(ExportedFormats, textControlFileHoldsTheWholeSet)
{
    const FontFacts facts = reference();
    EXPECT_EQ(facts.face, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(facts.size, 24);
    EXPECT_EQ(facts.page, QStringLiteral("B.png"));
    ASSERT_EQ(facts.count, kIncluded.size());
    ASSERT_EQ(facts.chars.size(), kIncluded.size());
    // Ascending character code; the letters are written as they are, the spaces as a word, and the
    // double quote not at all (readers would take it for the end of the field).
    const QStringList letters = {"space", "", "&", "<", "A", "T", "V", "W", "\\", "o", "space"};
    const QList<int> codes = {32, 34, 38, 60, 65, 84, 86, 87, 92, 111, 160};
    for (qsizetype i = 0; i < facts.chars.size(); ++i) {
        EXPECT_EQ(facts.chars[i].id, codes[i]);
        EXPECT_EQ(facts.chars[i].letter, letters[i]) << codes[i];
        EXPECT_EQ(facts.chars[i].width > 0, kPictured.contains(codes[i])) << codes[i];
    }
}

TEST_F(ExportedFormats, realReadersAgreeWithTheTextControlFile)
{
    const FontFacts expected = reference();
    ASSERT_TRUE(expected.kernings.has_value());
    for (const Format& format : kFormats) {
        if (QByteArray(format.reader) == "agk")
            continue;
        SCOPED_TRACE(format.token);
        std::string failure;
        const std::optional<QJsonObject> font =
            test::readWithRealReader(QString::fromUtf8(format.reader), controlFile(format), &failure);
        if (!font) {
            ADD_FAILURE() << failure;
            continue;
        }
        expectSameFont(test::factsFromReader(*font, QByteArray(format.reader) == "lua"), expected, format);
    }
}

TEST_F(ExportedFormats, agkListsTheSameRectangles)
{
    const FontFacts expected = reference();
    const QByteArray agk = test::readBytes(controlFile(kFormats.back()));
    QByteArray lines;
    for (const CharFacts& c : expected.chars)
        lines += QStringLiteral("%1:%2:%3:%4:%5\n").arg(c.id).arg(c.x).arg(c.y).arg(c.width).arg(c.height).toUtf8();
    EXPECT_EQ(text(agk), text(lines));
}

// Formats that differ only in their file name hold the same bytes; the BMFont binary file and
// the SpriteKit-style ones differ only in their four header bytes; the atlas is the same picture
// whatever control file goes with it.
TEST_F(ExportedFormats, formatsOfOneLayoutHoldTheSameBytes)
{
    const auto bytesOf = [](const char* token, const char* name) { return test::readBytes(path(token, name)); };
    EXPECT_EQ(bytesOf("PlainText-txt", "B.txt"), bytesOf("PlainText-fnt", "B.fnt"));
    EXPECT_EQ(bytesOf("XML-xml", "B.xml"), bytesOf("XML-fnt", "B.fnt"));

    const QByteArray bmfont = bytesOf("Binary-fnt", "B.fnt");
    ASSERT_GT(bmfont.size(), 4);
    EXPECT_EQ(bmfont.left(4), QByteArray("BMF\x03", 4));
    for (const Format& format : kFormats) {
        if (!isSpriteKit(format))
            continue;
        const QByteArray skf = test::readBytes(controlFile(format));
        EXPECT_EQ(skf.left(4), QByteArray("QMB\x01", 4)) << format.token;
        EXPECT_EQ(skf.mid(4), bmfont.mid(4)) << format.token;
    }

    const QByteArray atlas = bytesOf("PlainText-fnt", "B.png");
    ASSERT_FALSE(atlas.isEmpty());
    for (const Format& format : kFormats) {
        if (!isSpriteKit(format)) {
            EXPECT_EQ(bytesOf(format.token, "B.png"), atlas) << format.token;
        }
    }
}

// The pairs come from the font's kern table at 24 points, truncated to whole pixels, keyed and
// ordered by glyph index pair. FreeType reads the table here, independently of the product.
struct FontKerning {
    std::map<quint32, KerningFacts> pairs; // by (left glyph << 16 | right glyph)
};

FontKerning kerningFromTheFont(const QString& characters, double pointSize)
{
    FontKerning result;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return result;
    if (FT_New_Face(library, kDejaVuSans.toLocal8Bit().constData(), 0, &face) == 0) {
        const float scale = static_cast<float>(pointSize * 72.0 / double(float(face->units_per_EM) * 72.0f));
        for (const QChar left : characters) {
            for (const QChar right : characters) {
                const FT_UInt leftGlyph = FT_Get_Char_Index(face, left.unicode());
                const FT_UInt rightGlyph = FT_Get_Char_Index(face, right.unicode());
                FT_Vector kerning{0, 0};
                FT_Get_Kerning(face, leftGlyph, rightGlyph, FT_KERNING_UNSCALED, &kerning);
                const int amount = static_cast<int>(std::trunc(scale * static_cast<float>(kerning.x)));
                if (amount == 0)
                    continue;
                result.pairs[(leftGlyph << 16) | rightGlyph] = {left.unicode(), right.unicode(), amount};
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return result;
}

TEST_F(ExportedFormats, kerningPairsAreTheFontsPairs)
{
    QString sorted = kIncluded;
    std::sort(sorted.begin(), sorted.end());
    const FontKerning font = kerningFromTheFont(sorted, 24);
    QList<KerningFacts> expected;
    for (const auto& entry : font.pairs)
        expected << entry.second;
    ASSERT_FALSE(expected.isEmpty()) << "DejaVu Sans gave no kerning pairs for " << kIncluded.toStdString();

    const FontFacts facts = reference();
    ASSERT_TRUE(facts.kernings.has_value());
    EXPECT_EQ(*facts.kernings, expected);
    // A before V moves closer.
    const auto av = std::find_if(facts.kernings->begin(), facts.kernings->end(),
                                 [](const KerningFacts& k) { return k.first == 'A' && k.second == 'V'; });
    ASSERT_NE(av, facts.kernings->end());
    EXPECT_LT(av->amount, 0);
    // The count is that of the pairs written.
    EXPECT_EQ(facts.kerningCount, int(expected.size()));
}

// ---- The pictures --------------------------------------------------------------------------

QImage decoded(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

TEST_F(ExportedFormats, atlasHasGlyphPixelsOnlyInsideTheFrames)
{
    const FontFacts facts = reference();
    const QImage atlas = decoded(path("PlainText-fnt", "B.png"));
    ASSERT_FALSE(atlas.isNull());
    ASSERT_EQ(atlas.size(), QSize(facts.scaleW, facts.scaleH));

    // The control file measures y downwards from the top, as the picture's rows run.
    std::vector<bool> insideFrame(size_t(atlas.width() * atlas.height()), false);
    for (const CharFacts& c : facts.chars) {
        int inked = 0;
        for (int y = c.y; y < c.y + c.height; ++y)
            for (int x = c.x; x < c.x + c.width; ++x) {
                ASSERT_TRUE(atlas.rect().contains(x, y)) << "char " << c.id << " lies outside the atlas";
                insideFrame[size_t(y * atlas.width() + x)] = true;
                inked += qAlpha(atlas.pixel(x, y)) > 0 ? 1 : 0;
            }
        if (c.width > 0) {
            EXPECT_GT(inked, c.width * c.height / 10) << "char " << c.id << " has too little ink in its frame";
        }
    }
    int strayPixels = 0;
    for (int y = 0; y < atlas.height(); ++y)
        for (int x = 0; x < atlas.width(); ++x)
            if (!insideFrame[size_t(y * atlas.width() + x)] && qAlpha(atlas.pixel(x, y)) != 0)
                ++strayPixels;
    EXPECT_EQ(strayPixels, 0);
}

// Each glyph's own picture is the part of the atlas its frame names, pixel for pixel.
TEST_F(ExportedFormats, glyphPicturesAreTheirAtlasFrames)
{
    const FontFacts facts = reference();
    const QImage atlas = decoded(path("PlainText-fnt", "B.png"));
    ASSERT_FALSE(atlas.isNull());
    for (const CharFacts& c : facts.chars) {
        if (c.width == 0)
            continue;
        const QImage picture = decoded(path("SKNonRetina-skf", QStringLiteral("B.atlas/%1.png").arg(c.id)));
        ASSERT_FALSE(picture.isNull()) << c.id;
        EXPECT_EQ(picture.size(), QSize(c.width, c.height)) << c.id;
        EXPECT_TRUE(picture == atlas.copy(c.x, c.y, c.width, c.height)) << "char " << c.id;
    }
}

// ---- Writes that fail ----------------------------------------------------------------------

// A folder that exists and in which even root can create nothing; none when the machine has no
// such folder.
std::optional<QString> readOnlyFolder()
{
    const QString candidate = QStringLiteral("/sys/kernel");
    if (!QFileInfo(candidate).isDir())
        return std::nullopt;
    QFile probe(candidate + QStringLiteral("/letterkiln-e2e-probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        return std::nullopt;
    }
    return candidate;
}

class ExportFailure : public ::testing::TestWithParam<Format> {};

// Nothing is written; the run names the first file it could not write and ends with status 1. The
// SpriteKit-style formats also log the folder they could not make.
TEST_P(ExportFailure, readOnlyDestinationWritesNothingAndSaysSo)
{
    const std::optional<QString> folder = readOnlyFolder();
    if (!folder)
        GTEST_SKIP() << "no folder here refuses new files to this user";
    QTemporaryDir working;
    const QString base = *folder + QStringLiteral("/letterkiln-e2e");
    const FullResult result = exportTo(base, {QStringLiteral("-fo"), QString::fromUtf8(GetParam().token), QStringLiteral("-ol")},
                                       working.path());
    EXPECT_EQ(result.status, 1);
    const QString controlFile = base + QString::fromUtf8(GetParam().controlFile).mid(1);
    EXPECT_EQ(text(result.standardOutput),
              text(test::heading()) + "Could not write '" + controlFile.toStdString() + "': Permission denied\n");
    EXPECT_EQ(text(result.standardError),
              isSpriteKit(GetParam()) ? "Failed to create folder " + base.toStdString() + ".atlas\n" : "");
    EXPECT_TRUE(QDir(*folder).entryList({QStringLiteral("letterkiln-e2e*")}, QDir::AllEntries | QDir::System).isEmpty());
    EXPECT_TRUE(test::entriesUnder(working.path()).isEmpty());
}

// The files cannot grow past 64 bytes, so every write fails part way. Control files and
// pictures are written through temporary files, so the ones from an earlier export stay as they
// were, no temporary file is left beside them, and the run names the file it could not write.
TEST_P(ExportFailure, failedWritesKeepTheEarlierFiles)
{
    QTemporaryDir folder;
    const QByteArray earlier = "an earlier export's file, longer than the limit of the failing run\n";
    QStringList earlierFiles{QString::fromUtf8(GetParam().controlFile)};
    if (!isSpriteKit(GetParam()))
        earlierFiles << QStringLiteral("B.png");
    for (const QString& name : earlierFiles) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(earlier), earlier.size());
    }
    const FullResult result =
        exportTo(QStringLiteral("B"), {QStringLiteral("-fo"), QString::fromUtf8(GetParam().token)}, folder.path(), 64);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(text(result.standardOutput), text(test::heading()) + "Could not write '" + GetParam().controlFile
                                               + "': File too large\n");
    for (const QString& name : earlierFiles)
        EXPECT_EQ(test::readBytes(folder.filePath(name)), earlier) << name.toStdString();
    // Nothing new is left: the folder made for the glyph pictures goes with the failed export.
    QStringList expected = earlierFiles;
    expected.sort();
    EXPECT_EQ(test::entriesUnder(folder.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(, ExportFailure, ::testing::ValuesIn(kFormats), [](const auto& info) {
    std::string name = info.param.token;
    std::erase(name, '-');
    return name;
});

// ---- Relative size -------------------------------------------------------------------------

// The fixture project at 64 points, written into the folder.
QString bigProject(const QString& folder)
{
    QJsonObject project = QJsonDocument::fromJson(test::readBytes(kProject)).object();
    project.insert(QStringLiteral("currentFontSize"), 64);
    QJsonObject font = project.value(QStringLiteral("currentFont")).toObject();
    font.insert(QStringLiteral("pointSize"), 64);
    project.insert(QStringLiteral("currentFont"), font);
    const QString path = folder + QStringLiteral("/big.LetterkilnProject");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QJsonDocument(project).toJson());
    return path;
}

TEST(ExportRelativeSize, halfSizeGeneratesAtHalfThePoints)
{
    QTemporaryDir folder;
    const QString project = bigProject(folder.path());
    ASSERT_FALSE(project.isEmpty());
    const auto run = [&](const QString& name, const QStringList& switches) {
        QDir(folder.path()).mkdir(name);
        expectQuietRun(test::runLetterkilnFully(QStringList{project, name + QStringLiteral("/B")} + switches,
                                                folder.path()));
        const FontFacts facts = test::parseTextControlFile(test::readBytes(folder.filePath(name + "/B.fnt")));
        EXPECT_EQ(decoded(folder.filePath(name + "/B.png")).size(), QSize(facts.scaleW, facts.scaleH)) << name.toStdString();
        return facts;
    };
    const FontFacts full = run(QStringLiteral("full"), {QStringLiteral("-rfs"), QStringLiteral("1.0")});
    const FontFacts half = run(QStringLiteral("half"), {QStringLiteral("-rfs"), QStringLiteral("0.5")});
    run(QStringLiteral("fs32"), {QStringLiteral("-fs"), QStringLiteral("32")});

    EXPECT_EQ(full.size, 64);
    EXPECT_EQ(half.size, 32);
    EXPECT_LT(half.scaleW * half.scaleH, full.scaleW * full.scaleH);
    ASSERT_EQ(half.chars.size(), full.chars.size());
    for (qsizetype i = 0; i < full.chars.size(); ++i) {
        const CharFacts& big = full.chars[i];
        const CharFacts& small = half.chars[i];
        EXPECT_EQ(small.id, big.id);
        // Padding is scaled too (1 pixel at 64 points, none at 32), so allow a few pixels.
        EXPECT_NEAR(2 * small.height, big.height, 3) << "char " << big.id;
        EXPECT_NEAR(2 * small.xadvance, big.xadvance, 3) << "char " << big.id;
    }

    // An absolute size of 32 is the same generation as half of 64.
    for (const char* name : {"B.fnt", "B.png"})
        EXPECT_EQ(test::readBytes(folder.filePath(QStringLiteral("fs32/") + name)),
                  test::readBytes(folder.filePath(QStringLiteral("half/") + name)))
            << name;
}

} // namespace
} // namespace lk
