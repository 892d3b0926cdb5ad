// Each engine preset's export of the default project and of a kerned project outside ASCII ("Café
// Sans", "AVA Tä €"), loaded by that engine's own reader: Godot 3 (godot3-server and its bitmap-font
// loader), PixiJS's and Phaser's parsers, LÖVE, and for libGDX (a Java reader) and the web
// (load-bmfont's JSON) the parse-bmfont readers. Every reader must find each glyph, its rectangle,
// offsets and advance, the pairs, the line height and base as our own text file states them, and
// a preset must export without a warning. What a preset warns of is told in the lines it prints.

#include "cli/ExportEndToEndSupport.h"
#include "cli/FixtureFontSupport.h"

#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <gtest/gtest.h>

namespace lk {
namespace {

using test::CharFacts;
using test::FontFacts;
using test::KerningFacts;

// One parameter of the suite, so every TEST_P below runs once for each project. The name becomes
// the suffix of the test's name, and the line goes to LÖVE alone.
struct ProjectCase {
    const char* name;
    QString project;
    QString line; // what LÖVE sets
};

const ProjectCase kProjects[] = {
    {"default", QStringLiteral(LETTERKILN_SOURCE_DIR "/resources/defaultFont.LetterkilnProject"),
     QStringLiteral("AVA Tea")},
    {"cafe", test::endToEndFixture(QStringLiteral("kerned-cafe.LetterkilnProject")), QStringLiteral("AVA T\u00e4 \u20ac")},
};

// GoogleTest prints parameters through this operator when a test fails. It has to stay in the
// namespace of ProjectCase to be found.
std::ostream& operator<<(std::ostream& out, const ProjectCase& c) { return out << c.name; }

// One row pairs the preset given to -en with the reader that loads the result. The extension must
// be the one the preset writes, because the path handed to the reader is put together from it.
struct PresetReader {
    const char* preset;
    const char* reader; // "godot", "love" or a reader of read-engines.js
    const char* extension;
    // When false, the base is not compared, as for phaser-xml; the line height still is.
    bool readsBase;
};

// The same seven presets, in the same order, stand in the list that the unknown-engine test
// expects, so a preset added here needs adding there too. Several presets can share a reader:
// generic and libgdx both go through bmfont-text.
const PresetReader kPresetReaders[] = {
    {"generic", "bmfont-text", "fnt", true}, {"godot", "godot", "fnt", true},
    {"pixi", "pixi-xml", "fnt", true},       {"phaser", "phaser-xml", "xml", false},
    {"love", "love", "fnt", true},           {"libgdx", "bmfont-text", "fnt", true},
    {"three", "bmfont-json", "json", true},
};

// The path ends in a slash, so callers append a file name directly.
QString readersFolder() { return QStringLiteral(LETTERKILN_SOURCE_DIR "/tests/readers/"); }

// Runs a program and gives its standard output; a failure is described in *failure.
std::optional<QByteArray> run(const QString& program, const QStringList& arguments, std::string* failure,
                              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    // Looking the program up first tells a missing tool apart from one that ran and failed.
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        *failure = program.toStdString() + " was not found on PATH; tools/install-deps installs it";
        return std::nullopt;
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(found, arguments);
    // The wait also gives false when the process could not start or is still running after 60
    // seconds. A crash or a non-zero exit code counts as failure too, and then both output
    // channels go into the message, since tools differ in where they report errors.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *failure = program.toStdString() + " " + arguments.join(u' ').toStdString() + " failed: "
                   + process.readAllStandardError().toStdString() + process.readAllStandardOutput().toStdString();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

std::optional<QJsonObject> jsonObject(const QByteArray& bytes, std::string* failure)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Bytes that do not parse give a null document, so this one check covers broken JSON, empty
    // input and valid JSON of another kind, such as an array. The message quotes at most the first
    // 300 bytes.
    if (!document.isObject()) {
        *failure = "not a JSON object: " + error.errorString().toStdString() + " in " + bytes.left(300).toStdString();
        return std::nullopt;
    }
    return document.object();
}

// Godot runs a copy of the reader's project beside the file, so that nothing it writes lands in
// the source tree; it prints its own lines around ours, which is marked.
std::optional<QJsonObject> readWithGodot(const QString& file, std::string* failure)
{
    // The folder lies inside the test's temporary folder and disappears with it.
    const QString project = QFileInfo(file).absolutePath() + QStringLiteral("/godot");
    QDir().mkpath(project);
    for (const char* name : {"project.godot", "read-godot.gd"})
        QFile::copy(readersFolder() + QStringLiteral("godot/") + QLatin1String(name),
                    project + QLatin1Char('/') + QLatin1String(name));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Home, data, config and cache all point into the copied project, so the run neither reads the
    // user's Godot settings nor leaves files among them.
    environment.insert(QStringLiteral("HOME"), project);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), project + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), project + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), project + QStringLiteral("/cache"));
    const std::optional<QByteArray> output =
        run(QStringLiteral("godot3-server"),
            {QStringLiteral("--path"), project, QStringLiteral("-s"), QStringLiteral("read-godot.gd"), file}, failure,
            environment);
    if (!output)
        return std::nullopt;
    static const QByteArray kMark = "LETTERKILN-GODOT ";
    // Everything before the mark is skipped and the rest is cut at the first newline:
    // "banner\nLETTERKILN-GODOT {...}\nbye" yields "{...}". The script therefore has to print its
    // whole result on one line.
    const qsizetype at = output->indexOf(kMark);
    if (at < 0) {
        *failure = "Godot printed no result: " + output->toStdString();
        return std::nullopt;
    }
    return jsonObject(output->mid(at + kMark.size()).split('\n').first(), failure);
}

// LÖVE runs the folder as its game, with the reader beside the control file.
std::optional<QJsonObject> readWithLove(const QString& file, const QString& characters, const QString& line,
                                        std::string* failure)
{
    const QString folder = QFileInfo(file).absolutePath();
    for (const char* name : {"main.lua", "conf.lua"}) {
        // QFile::copy does not overwrite, so an earlier copy has to go first.
        QFile::remove(folder + QLatin1Char('/') + QLatin1String(name));
        QFile::copy(readersFolder() + QStringLiteral("love/") + QLatin1String(name),
                    folder + QLatin1Char('/') + QLatin1String(name));
    }
    // The answer comes back through this file and not through standard output. If the reader never
    // wrote it, readBytes gives empty bytes and jsonObject gives nullopt.
    const QString result = folder + QStringLiteral("/love.json");
    // LÖVE needs a display, which xvfb-run provides; -a makes it pick a free display number, so
    // runs side by side do not collide. The control file is passed by its bare name because it
    // lies in the folder that is run as the game.
    run(QStringLiteral("xvfb-run"),
        {QStringLiteral("-a"), QStringLiteral("love"), folder, result, QFileInfo(file).fileName(), characters, line,
         folder + QStringLiteral("/love-line.png")},
        failure);
    return jsonObject(test::readBytes(result), failure);
}

// Readers may list pairs in different orders, so both sides are sorted before they are compared.
// Duplicates stay in, and a pair read twice still makes the lists differ.
QList<KerningFacts> sortedPairs(QList<KerningFacts> pairs)
{
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

class EnginePresetReaders : public ::testing::TestWithParam<ProjectCase> {
protected:
    // The fonts are made once and shared by the tests of the suite for both projects; exportWith
    // uses them through fonts_, so it works only between set-up and tear-down.
    static void SetUpTestSuite() { fonts_ = new test::FixtureFonts; }
    static void TearDownTestSuite()
    {
        delete fonts_;
        fonts_ = nullptr;
    }

    // Exports the project in a folder of its own; the printed lines past the heading are kept.
    static QString exportWith(const QTemporaryDir& folder, const QStringList& switches, QByteArray* warnings)
    {
        // The name holds a letter outside ASCII, so each reader must also cope with such a path.
        // It has no extension; callers append the one they expect.
        const QString base = folder.filePath(QStringLiteral("h\u00fcd"));
        const test::FullResult result = test::runLetterkilnFully(
            QStringList{GetParam().project, base} + switches, folder.path(), std::nullopt, fonts_->environment());
        // A failed export is recorded but does not stop the test here; the caller still gets the
        // base path.
        EXPECT_EQ(result.status, 0) << result.standardError.toStdString();
        *warnings = result.standardOutput.mid(test::heading().size());
        return base;
    }

    static test::FixtureFonts* fonts_;
};

test::FixtureFonts* EnginePresetReaders::fonts_ = nullptr;

// One export without a preset, as PlainText-fnt, is parsed once as the reference. Each preset is
// then exported to a fresh folder, loaded by its reader and held against that reference.
TEST_P(EnginePresetReaders, eachEngineReadsItsPresetsExportAsTheTextFileStatesIt)
{
    QTemporaryDir referenceFolder;
    QByteArray printed;
    const FontFacts expected = test::parseTextControlFile(test::readBytes(
        exportWith(referenceFolder, {QStringLiteral("-fo"), QStringLiteral("PlainText-fnt")}, &printed)
        + QStringLiteral(".fnt")));
    // Without these two checks an empty reference could match an empty result, and the kernings
    // are dereferenced further down.
    ASSERT_FALSE(expected.chars.isEmpty());
    ASSERT_TRUE(expected.kernings && !expected.kernings->isEmpty());
    QList<CharFacts> expectedChars = expected.chars;
    std::sort(expectedChars.begin(), expectedChars.end(),
              [](const CharFacts& a, const CharFacts& b) { return a.id < b.id; });
    // LÖVE is told which characters to report on, so the set is rebuilt from the ids in the
    // reference: id 8364 adds "€".
    QString characters;
    for (const CharFacts& c : expectedChars)
        characters += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c.id), 1);

    for (const PresetReader& preset : kPresetReaders) {
        SCOPED_TRACE(preset.preset);
        QTemporaryDir folder;
        const QString file = exportWith(folder, {QStringLiteral("-en"), QString::fromLatin1(preset.preset)}, &printed)
            + QLatin1Char('.') + QLatin1String(preset.extension);
        // Whatever follows the heading would be a warning, so a preset used with its own format
        // must print nothing more.
        EXPECT_EQ(printed, QByteArray());
        std::string failure;
        const QString reader = QString::fromLatin1(preset.reader);
        // Two readers have their own launchers; any other name is passed on to read-engines.js, as
        // "pixi-xml" is for the pixi preset.
        const std::optional<QJsonObject> font =
            reader == QStringLiteral("godot") ? readWithGodot(file, &failure)
            : reader == QStringLiteral("love")
                ? readWithLove(file, characters, GetParam().line, &failure)
                : jsonObject(run(QStringLiteral("node"), {readersFolder() + QStringLiteral("read-engines.js"), reader, file},
                                 &failure)
                                 .value_or(QByteArray()),
                             &failure);
        ASSERT_TRUE(font) << failure;
        // A reader can also report failure inside well-formed JSON, under the key "error".
        ASSERT_FALSE(font->contains(QStringLiteral("error"))) << font->value(QStringLiteral("error")).toString().toStdString();
        EXPECT_EQ(test::integerOf(*font, "lineHeight"), expected.lineHeight);
        if (preset.readsBase) {
            EXPECT_EQ(test::integerOf(*font, "base"), expected.base);
        }

        QList<QJsonObject> chars;
        for (const QJsonValue& item : font->value(QStringLiteral("chars")).toArray())
            chars.append(item.toObject());
        // The reference is sorted by id as well, so index i means the same glyph on both sides.
        std::sort(chars.begin(), chars.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return test::integerOf(a, "id") < test::integerOf(b, "id");
        });
        // This has to stop the test on a mismatch, since the loop indexes both lists by the same
        // i.
        ASSERT_EQ(chars.size(), expectedChars.size());
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const QJsonObject& read = chars.at(i);
            const CharFacts& e = expectedChars.at(i);
            SCOPED_TRACE("char " + std::to_string(e.id));
            EXPECT_EQ(test::integerOf(read, "id"), e.id);
            // LÖVE gives what it draws: the advance here, the pixels in the engine readers' test.
            if (reader == QStringLiteral("love")) {
                EXPECT_EQ(test::integerOf(read, "advance"), e.xadvance);
                continue;
            }
            EXPECT_EQ(test::integerOf(read, "x"), e.x);
            EXPECT_EQ(test::integerOf(read, "y"), e.y);
            EXPECT_EQ(test::integerOf(read, "width"), e.width);
            EXPECT_EQ(test::integerOf(read, "height"), e.height);
            EXPECT_EQ(test::integerOf(read, "xoffset"), e.xoffset);
            EXPECT_EQ(test::integerOf(read, "yoffset"), e.yoffset);
            EXPECT_EQ(test::integerOf(read, "xadvance"), e.xadvance);
        }

        QList<KerningFacts> pairs;
        // The LÖVE reader gives its kerning under a key of its own, with the same three fields in
        // each item.
        const QString pairsKey = reader == QStringLiteral("love") ? QStringLiteral("pairs") : QStringLiteral("kernings");
        for (const QJsonValue& item : font->value(pairsKey).toArray()) {
            const QJsonObject k = item.toObject();
            pairs.append({test::integerOf(k, "first"), test::integerOf(k, "second"), test::integerOf(k, "amount")});
        }
        EXPECT_EQ(sortedPairs(pairs), sortedPairs(*expected.kernings));
    }
}

// Godot keeps a page's colours only when the file says every channel holds the glyph.
TEST_P(EnginePresetReaders, godotsFileSaysEveryChannelHoldsTheGlyph)
{
    QTemporaryDir folder;
    QByteArray printed;
    const QByteArray text =
        test::readBytes(exportWith(folder, {QStringLiteral("-en"), QStringLiteral("godot")}, &printed)
                        + QStringLiteral(".fnt"));
    const QList<QByteArray> lines = text.split('\n');
    // The check below takes the second line by index, so it must exist.
    ASSERT_GT(lines.size(), 1);
    // The four settings must close the line in this order, with nothing after them. For each
    // glyph, 15 is 1 + 2 + 4 + 8, one bit for each of the four channels.
    EXPECT_TRUE(lines.at(1).endsWith(" alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0")) << lines.at(1).toStdString();
    for (const CharFacts& c : test::parseTextControlFile(text).chars)
        EXPECT_EQ(c.chnl, 15) << c.id;
}

// The prefix is left empty, and the project's name ends the test's name, as in "/cafe". GoogleTest
// needs these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(, EnginePresetReaders, ::testing::ValuesIn(kProjects),
                         [](const auto& info) { return std::string(info.param.name); });

// A preset given another engine's format exports it, and says what its engine cannot read.
TEST(EnginePresetWarnings, aFormatTheEngineCannotReadIsToldOnItsOwnLine)
{
    test::FixtureFonts fonts;
    QTemporaryDir folder;
    // Both switches are given: -en picks Phaser, and -fo asks for a text file in place of the xml
    // that the table above expects from this preset.
    const test::FullResult result = test::runLetterkilnFully(
        {test::endToEndFixture(QStringLiteral("kerned-cafe.LetterkilnProject")), folder.filePath(QStringLiteral("x")),
         QStringLiteral("-en"), QStringLiteral("phaser"), QStringLiteral("-fo"), QStringLiteral("PlainText-fnt")},
        folder.path(), std::nullopt, fonts.environment());
    // The mismatch is only a warning: the run still succeeds, and the file is written.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.standardOutput.mid(test::heading().size()),
              "WARNING: Phaser: PlainText-fnt files, Phaser reads XML-fnt or XML-xml\n");
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("x.fnt"))));
}

TEST(EnginePresetWarnings, anUnknownEngineIsRefusedWithTheList)
{
    QTemporaryDir folder;
    const test::FullResult result = test::runLetterkilnFully(
        {test::endToEndFixture(QStringLiteral("kerned-cafe.LetterkilnProject")), folder.filePath(QStringLiteral("x")),
         QStringLiteral("-en"), QStringLiteral("unreal")},
        folder.path());
    // The message is searched for within the output, so other text may stand around it, but the
    // names must keep this order.
    EXPECT_TRUE(result.standardOutput.contains("Unrecognised engine. Engine should be one of the following:\n"
                                               "generic\ngodot\npixi\nphaser\nlove\nlibgdx\nthree\n"))
        << result.standardOutput.toStdString();
    // A refused run must leave no control file behind.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("x.fnt"))));
}

} // namespace
} // namespace lk
