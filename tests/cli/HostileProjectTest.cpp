// Projects and fonts from other people, run unattended through the command line: broken JSON,
// values of the wrong type, absurd numbers, unknown export types, huge glyph sets, fonts that
// are cut off or lie about their tables. Every run ends with its status and exactly the lines it
// is expected to print, reads numbers into their documented ranges, writes nothing but files
// named from the output base, and leaves the project file and everything else as it was.

#include "platform/FontFileFixtures.h"
#include "platform/MalformedFontFixtures.h"

#include "generator/GlyphGenerator.h"
#include "generator/SettingLimits.h"
#include "platform/Font.h"
#include "platform/FontService.h"
#include "project/ProjectFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace lk {
namespace {

// Raw JSON per top-level key: a case's changes to the base project. In values, {tmp} stands for
// the run's own folder.
using Settings = std::vector<std::pair<QString, QString>>;

const QStringList kTextAtlas = {QStringLiteral("x.fnt"), QStringLiteral("x.png")};

// Every member has an initializer, so that a case names only what it needs.
struct HostileCase {
    std::string name = {};
    Settings settings = {};
    int status = 0;
    // Printed besides the heading, the verbose report and "Finished"; "re:" starts a pattern.
    QStringList lines = {};
    // What the run leaves in the output folder.
    QStringList files = kTextAtlas;
    QStringList controlHas = {}; // in x.fnt
    QStringList controlLacks = {};
    QStringList reportHas = {};
    // Applied to the finished project text.
    std::function<QByteArray(const QByteArray&)> damage = {};
    // The font file the project names as {tmp}/font.ttf.
    std::function<QByteArray()> font = {};
};

// gtest names a case by its name rather than by its bytes.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

struct RunResult {
    int status = -1;
    QStringList lines;
    QString report;
};

// The command line's output after its two heading lines and the blank line, without the verbose
// report and "Finished".
RunResult runCommandLine(const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(LETTERKILN_BINARY), arguments);
    process.waitForFinished(120000);
    RunResult run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const QStringList output = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    bool inReport = false;
    for (qsizetype i = 3; i < output.size(); ++i) {
        const QString& line = output.at(i);
        if (line.startsWith(QStringLiteral("Included glyphs         : ")))
            inReport = true;
        if (inReport)
            run.report += line + u'\n';
        else if (!line.isEmpty() && line != QStringLiteral("Finished"))
            run.lines << line;
        if (line == QStringLiteral("----------------------------------------------"))
            inReport = false;
    }
    return run;
}

// The base project is one key per line; a change replaces a key's value or adds the key.
QByteArray projectText(const Settings& changes, const QString& folder)
{
    std::vector<std::pair<QString, QString>> entries;
    static const QRegularExpression entry(QStringLiteral("^  \"([^\"]+)\": (.*?),?$"));
    const QByteArray base = test::readBytes(QStringLiteral(LETTERKILN_FIXTURE_DIR "/hostile/base.LetterkilnProject"));
    for (const QString& line : QString::fromUtf8(base).split(u'\n')) {
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            entries.emplace_back(match.captured(1), match.captured(2));
    }
    for (const auto& [key, value] : changes) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
        if (found != entries.end())
            found->second = value;
        else
            entries.emplace_back(key, value);
    }
    QStringList lines;
    for (const auto& [key, value] : entries)
        lines << QStringLiteral("  \"%1\": %2").arg(key, QString(value).replace(QStringLiteral("{tmp}"), folder));
    return (QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n}\n")).toUtf8();
}

// Every file under the folder with its size and modification time, and every folder.
QStringList snapshot(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << (info.isDir() ? info.filePath() + QStringLiteral("/")
                                 : QStringLiteral("%1 %2 %3")
                                       .arg(info.filePath())
                                       .arg(info.size())
                                       .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    entries.sort();
    return entries;
}

void runHostileCase(const HostileCase& c)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path();
    for (const char* sub : {"project", "out", "cwd"})
        ASSERT_TRUE(QDir(folder).mkpath(QLatin1String(sub)));
    const QString projectPath = folder + QStringLiteral("/project/p.LetterkilnProject");
    QByteArray text = projectText(c.settings, folder);
    if (c.damage)
        text = c.damage(text);
    ASSERT_TRUE(test::writeBytes(projectPath, text));
    ASSERT_TRUE(test::writeBytes(folder + QStringLiteral("/notafont.ttf"), "not a font, only words\n"));
    if (c.font) {
        const QByteArray bytes = c.font();
        ASSERT_FALSE(bytes.isEmpty()) << "the font patch did not apply";
        ASSERT_TRUE(test::writeBytes(folder + QStringLiteral("/font.ttf"), bytes));
    }
    const auto before = snapshot(folder);

    const RunResult run = runCommandLine({projectPath, folder + QStringLiteral("/out/x"), QStringLiteral("-v")},
                                   folder + QStringLiteral("/cwd"));

    EXPECT_EQ(run.status, c.status) << run.lines.join(u'\n').toStdString();
    ASSERT_EQ(run.lines.size(), c.lines.size()) << run.lines.join(u'\n').toStdString();
    for (qsizetype i = 0; i < run.lines.size(); ++i) {
        const QString& expected = c.lines.at(i);
        if (expected.startsWith(QStringLiteral("re:"))) {
            const QRegularExpression pattern(QStringLiteral("^") + expected.mid(3) + QStringLiteral("$"));
            EXPECT_TRUE(pattern.match(run.lines.at(i)).hasMatch()) << run.lines.at(i).toStdString();
        } else {
            EXPECT_EQ(run.lines.at(i).toStdString(),
                      QString(expected).replace(QStringLiteral("{project}"), projectPath).toStdString());
        }
    }
    for (const QString& fragment : c.reportHas)
        EXPECT_TRUE(run.report.contains(fragment)) << fragment.toStdString() << "\n" << run.report.toStdString();

    // Only the outputs are new, and nothing that was there changed: the project file, the fonts
    // and the working folder are as they were.
    QStringList after;
    QStringList written;
    const QString outputs = folder + QStringLiteral("/out/");
    for (const QString& entry : snapshot(folder)) {
        if (entry.startsWith(outputs) && entry != outputs)
            written << entry.mid(outputs.size()).section(u' ', 0, 0);
        else
            after << entry;
    }
    EXPECT_EQ(after.join(u'\n').toStdString(), before.join(u'\n').toStdString());
    EXPECT_EQ(test::readBytes(projectPath), text);
    EXPECT_EQ(written.join(u' ').toStdString(), c.files.join(u' ').toStdString());

    const QString control = QString::fromUtf8(test::readBytes(folder + QStringLiteral("/out/x.fnt")));
    static const QRegularExpression nonFinite(QStringLiteral("\\b(nan|inf)\\b"), QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(nonFinite.match(control).hasMatch()) << control.toStdString();
    for (const QString& fragment : c.controlHas)
        EXPECT_TRUE(control.contains(fragment)) << fragment.toStdString() << "\n" << control.toStdString();
    for (const QString& fragment : c.controlLacks)
        EXPECT_FALSE(control.contains(fragment)) << fragment.toStdString() << "\n" << control.toStdString();
}

class HostileProject : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileProject, endsWithItsStatusAndLinesAndWritesOnlyItsOutputs)
{
    runHostileCase(GetParam());
}

std::string caseName(const ::testing::TestParamInfo<HostileCase>& info)
{
    return info.param.name;
}

const QString kNotJsonAtN = QStringLiteral(
    "re:Letterkiln project file '.*/project/p\\.LetterkilnProject' is not a valid project: the text is not valid "
    "JSON: unexpected character 'N' at line \\d+, column \\d+");

QString refusedGlyph(const QString& name, int width, int height)
{
    return QStringLiteral("WARNING: Glyph %1 needs a bitmap of %2 x %3 pixels, more than 16384 a side or 67108864 in "
                          "all; it is left out")
        .arg(name)
        .arg(width)
        .arg(height);
}

// The two glyphs of the base project, both too large to render.
QStringList bothGlyphsRefused(int aWidth, int aHeight, int bWidth, int bHeight)
{
    return {refusedGlyph(QStringLiteral("'a' (U+0061)"), aWidth, aHeight),
            refusedGlyph(QStringLiteral("'b' (U+0062)"), bWidth, bHeight)};
}

// What a numeric setting of 1e12 or -1e12 reads as, shown by the lines, the control file and the
// report.
struct Outcome {
    QStringList lines = {};
    QStringList controlHas = {};
    QStringList reportHas = {};
    int status = 0; // 1: the run is refused and writes nothing
};

struct NumericSetting {
    const char* key;
    Settings context; // what makes the setting matter
    Outcome huge;     // 1e12
    Outcome negative; // -1e12
};

void PrintTo(const NumericSetting& s, std::ostream* os)
{
    *os << s.key;
}

const QStringList kBothGlyphs = {QStringLiteral("chars count=2")};

const std::vector<NumericSetting>& numericSettings()
{
    static const Settings fixedAtlas = {{"autoSizeTextureAtlas", "false"}};
    static const Settings outline = {{"outline", "true"}};
    static const Settings shadow = {{"shadow", "true"}};
    static const Settings innerShadow = {{"innerShadow", "true"}};
    static const QString gradient = QStringLiteral(R"({"$class": "Gradient", "stops": [{"location": 0, "color": )"
                                                   R"([1, 0, 0, 1]}, {"location": 1, "color": [0, 0, 1, 1]}]})");
    static const Outcome bothGlyphs{.controlHas = kBothGlyphs};
    static const std::vector<NumericSetting> settings = {
        // Font sizes keep to 0 ... 16384 points; the font object's own size renders.
        {"currentFontSize", {},
         {.controlHas = {"size=32 "}, .reportHas = {"Native font size        : 16384", "Target font size        : 16384"}},
         {.controlHas = {"size=32 "}, .reportHas = {"Native font size        : 0", "Target font size        : 0"}}},
        {"newFontSize", {}, {.controlHas = {"size=32 "}, .reportHas = {"Target font size        : 16384"}},
         {.controlHas = {"size=32 "}, .reportHas = {"Target font size        : 32"}}},
        // A relative size above 1 reads as 1; one not above 0 is ignored.
        {"relativeFontSize", {}, {.controlHas = {"size=32 "}, .reportHas = {"Target font size        : 32"}},
         {.controlHas = {"size=32 "}, .reportHas = {"Target font size        : 32"}}},
        // A fixed atlas keeps to 1 ... 8192 pixels a side.
        {"textureAtlasViewSize_width", fixedAtlas, {.controlHas = {"scaleW=8192 scaleH=256 "}},
         {.controlHas = {"scaleW=1 scaleH=256 "}}},
        {"textureAtlasViewSize_height", fixedAtlas, {.controlHas = {"scaleW=256 scaleH=8192 "}},
         {.lines = {"WARNING: Glyphs exceed texture atlas bounds"}, .controlHas = {"scaleW=256 scaleH=1 "}}},
        // Spacing keeps to 0 ... 8192: no glyph fits beside a gap of 8192 in an atlas of 8192.
        {"textureAtlasSpacing", {},
         {.lines = {"WARNING: Glyphs exceed texture atlas bounds"},
          .controlHas = {"spacing=8192,8192", "scaleW=8192 scaleH=8192 "}},
         {.controlHas = {"spacing=0,0"}}},
        // Padding keeps to -8192 ... 8192; that much either way leaves no glyph to draw. The
        // refused sizes show the clamped values: 'a' needs 18 x 22 pixels with a padding of 1.
        {"glyphPadding", {},
         {.lines = bothGlyphsRefused(16400, 16404, 16401, 16410),
          .controlHas = {"padding=8192,8192,8192,8192", "chars count=0"}},
         {.controlHas = {"padding=-8192,-8192,-8192,-8192", "chars count=0"}}},
        // Lengths keep to -16384 ... 16384 pixels, widths and radii to 0 and above.
        {"glyphFixedWidth", {{"fixedWidthGlyphs", "true"}}, {.controlHas = {"xadvance=16423 "}},
         {.controlHas = {"xadvance=-16345 "}}},
        {"outlineWidth", outline, {.lines = bothGlyphsRefused(16402, 16406, 16403, 16412), .controlHas = {"chars count=0"}},
         bothGlyphs},
        {"outlineSmoothness", outline, bothGlyphs, bothGlyphs},
        // A mitre as long as the limit allows could reach the largest bitmap; rendering one such
        // glyph would pass the glyph memory of a run.
        {"outlineMitreLimit", outline,
         {.lines = {QStringLiteral("re:The glyph bitmaps could need \\d+ MiB, more than the 1024 MiB one run may use: .*")},
          .status = 1},
         bothGlyphs},
        {"outlineStyle", outline, bothGlyphs, bothGlyphs},
        {"outlineJoinStyle", outline, bothGlyphs, bothGlyphs},
        {"outlineFillType", outline, bothGlyphs, bothGlyphs},
        {"outlineAngle", {{"outline", "true"}, {"outlineFillType", "1"}, {"outlineGradient", gradient}}, bothGlyphs,
         bothGlyphs},
        // Blur radii keep to 0 ... 8192, shadow offsets to -16384 ... 16384. A blur fades out within
        // one and a half radii, so the bitmap grows by half a radius more on every side.
        {"shadowBlurRadius", shadow,
         {.lines = bothGlyphsRefused(24592, 24595, 24593, 24602), .controlHas = {"chars count=0"}}, bothGlyphs},
        {"shadowOffsetX", shadow, {.lines = bothGlyphsRefused(16402, 22, 16403, 28), .controlHas = {"chars count=0"}},
         {.lines = bothGlyphsRefused(16402, 22, 16403, 28), .controlHas = {"chars count=0"}}},
        {"shadowOffsetY", shadow, {.lines = bothGlyphsRefused(18, 16406, 19, 16412), .controlHas = {"chars count=0"}},
         {.lines = bothGlyphsRefused(18, 16406, 19, 16412), .controlHas = {"chars count=0"}}},
        {"shadowType", shadow, bothGlyphs, bothGlyphs},
        // An inner shadow needs no room of its own.
        {"innerShadowBlurRadius", innerShadow, bothGlyphs, bothGlyphs},
        {"innerShadowOffsetX", innerShadow, bothGlyphs, bothGlyphs},
        {"innerShadowOffsetY", innerShadow, bothGlyphs, bothGlyphs},
        {"fontXAdvanceDelta", {}, {.controlHas = {"xadvance=16404 "}}, {.controlHas = {"xadvance=-16364 "}}},
        {"fontXOffsetDelta", {}, {.controlHas = {"xoffset=16386 "}}, {.controlHas = {"xoffset=-16382 "}}},
        {"fontYOffsetDelta", {}, {.controlHas = {"yoffset=16392 "}}, {.controlHas = {"yoffset=-16376 "}}},
        // Any whole number of degrees is a direction.
        {"fillAngle", {{"fillType", "1"}, {"fillGradient", gradient}}, bothGlyphs, bothGlyphs},
        {"fillSmoothness", {}, bothGlyphs, bothGlyphs},
        {"fillType", {}, bothGlyphs, bothGlyphs},
    };
    return settings;
}

// Each numeric setting as NaN (which JSON cannot hold: the file is refused), 1e12 and -1e12.
std::vector<HostileCase> numericCases()
{
    std::vector<HostileCase> cases;
    for (const NumericSetting& s : numericSettings()) {
        const auto with = [&](const char* value) {
            Settings settings = s.context;
            settings.emplace_back(QLatin1String(s.key), QLatin1String(value));
            return settings;
        };
        const std::string key = s.key;
        cases.push_back({.name = key + "_NaN", .settings = with("NaN"), .status = 1, .lines = {kNotJsonAtN}, .files = {}});
        cases.push_back({.name = key + "_1e12", .settings = with("1e12"), .status = s.huge.status, .lines = s.huge.lines,
                         .files = s.huge.status ? QStringList() : kTextAtlas, .controlHas = s.huge.controlHas,
                         .reportHas = s.huge.reportHas});
        cases.push_back({.name = key + "_minus1e12", .settings = with("-1e12"), .lines = s.negative.lines,
                         .controlHas = s.negative.controlHas, .reportHas = s.negative.reportHas});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(NumericSettings, HostileProject, ::testing::ValuesIn(numericCases()), caseName);

// 1e400 is too large for a double: it reads exactly as if the setting were not there.
class NumberBeyondADouble : public ::testing::TestWithParam<NumericSetting> {};

TEST_P(NumberBeyondADouble, readsAsAbsent)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const auto generate = [&](const QString& name, const Settings& settings) {
        const QString folder = root.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString project = folder + QStringLiteral("/p.LetterkilnProject");
        EXPECT_TRUE(test::writeBytes(project, projectText(settings, folder)));
        RunResult run = runCommandLine({project, folder + QStringLiteral("/x"), QStringLiteral("-v")}, folder);
        run.lines << QString::fromUtf8(test::readBytes(folder + QStringLiteral("/x.fnt")))
                  << QString::fromLatin1(test::readBytes(folder + QStringLiteral("/x.png")).toBase64());
        return run;
    };
    const NumericSetting& s = GetParam();
    Settings beyond = s.context;
    beyond.emplace_back(QLatin1String(s.key), QStringLiteral("1e400"));
    // The base project's own value of the key is dropped by giving the key the JSON null.
    Settings absent = s.context;
    absent.emplace_back(QLatin1String(s.key), QStringLiteral("null"));
    // The lines printed, then the control file and the picture.
    const RunResult expected = generate(QStringLiteral("absent"), absent);
    ASSERT_EQ(expected.status, 0);
    const RunResult run = generate(QStringLiteral("beyond"), beyond);
    EXPECT_EQ(run.status, expected.status);
    EXPECT_EQ(run.report.toStdString(), expected.report.toStdString());
    EXPECT_EQ(run.lines.join(u'\n').toStdString(), expected.lines.join(u'\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(NumericSettings, NumberBeyondADouble, ::testing::ValuesIn(numericSettings()),
                         [](const auto& info) { return std::string(info.param.key); });

// A PNG of one opaque pixel.
const char* const kOnePixelPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg==";

QString jsonString(qsizetype length, QChar character)
{
    return QStringLiteral("\"%1\"").arg(QString(length, character));
}

QString includedRecords(qsizetype count)
{
    QStringList records;
    for (qsizetype i = 0; i < count; ++i)
        records << QStringLiteral(R"({"$class": "QMIncludedGlyph", "character": "a", "charId": 97, "glyphId": 68})");
    return QStringLiteral("[") + records.join(QStringLiteral(", ")) + QStringLiteral("]");
}

QString fontObject(const char* pointSize)
{
    return QStringLiteral(R"({"$class": "Font", "family": "DejaVu Sans", "pointSize": %1, "postScriptName": "DejaVuSans"})")
        .arg(QLatin1String(pointSize));
}

QString escaped(const QString& text)
{
    return QRegularExpression::escape(text);
}

std::vector<HostileCase> projectCases()
{
    const QString notValid = QStringLiteral("Letterkiln project file '{project}' is not a valid project: ");
    return {
        {.name = "truncatedJson",
         .status = 1,
         .lines = {QStringLiteral("re:Letterkiln project file '.*/project/p\\.LetterkilnProject' is not a valid "
                                  "project: the text is not valid JSON: unexpected end of text at line \\d+, column \\d+")},
         .files = {},
         .damage = [](const QByteArray& text) { return text.left(text.size() / 2); }},
        {.name = "rootIsAnArray",
         .status = 1,
         .lines = {notValid + QStringLiteral("its root value is an array, not an object")},
         .files = {},
         .damage = [](const QByteArray& text) { return QByteArray("[") + text + "]"; }},
        // Values of the wrong type read as absent: 0, NO or nothing, family by family.
        {.name = "numbersAsStrings",
         .settings = {{"currentFontSize", "\"32\""}, {"glyphPadding", "\"1\""}, {"textureAtlasSpacing", "\"2\""},
                      {"outlineWidth", "\"2\""}, {"exportType", "\"4\""}, {"relativeFontSize", "\"0.5\""}},
         .controlHas = {"padding=0,0,0,0", "spacing=0,0", "size=32 "},
         .reportHas = {"Native font size        : 0"}},
        {.name = "boolsAsStrings",
         .settings = {{"autoSizeTextureAtlas", "\"YES\""}, {"fill", "\"true\""}, {"npotTexture", "[true]"}},
         .controlHas = {"scaleW=256 scaleH=256 ", "chars count=2"},
         .reportHas = {"Autosize Texture        : NO"}},
        {.name = "coloursOfTheWrongType",
         .settings = {{"fillColor", "[1, 1, 1, 1]"}, {"outlineColor", "\"black\""}, {"shadowColor", "5"},
                      {"textureAtlasBackgroundColor", "{}"}, {"outline", "true"}, {"shadow", "true"}},
         // Read as absent, each colour leaves its effect drawing nothing, and the report says so.
         .lines = {"WARNING: The project has no fillColor; that effect draws nothing",
                   "WARNING: The project has no outlineColor; that effect draws nothing",
                   "WARNING: The project has no shadowColor; that effect draws nothing"},
         .controlHas = kBothGlyphs},
        {.name = "classObjectsWithWrongFields",
         .settings = {{"fillColor", R"({"$class": "Color", "rgba": "white"})"},
                      {"fillGradient", R"({"$class": "Gradient", "stops": 3})"}, {"outlineGradient", R"({"$class": 5})"},
                      {"fillType", "1"}},
         .controlHas = kBothGlyphs},
        // A picture that does not read would leave every glyph it fills empty.
        {.name = "pictureWithAWrongField",
         .settings = {{"fillImage", R"({"$class": "Image", "png": 12})"}, {"fillType", "2"}},
         .status = 1,
         .lines = {"The project's picture fillImage cannot be decoded"},
         .files = {}},
        {.name = "fontOfTheWrongType",
         .settings = {{"currentFont", "\"DejaVu Sans\""}},
         .status = 1,
         .lines = {"Font 'DejaVu Sans' missing from system and substitution is not switched on in the project"},
         .files = {}},
        {.name = "fontNameOfTheWrongType",
         .settings = {{"currentFontName", "12"}},
         .status = 1,
         .lines = {"Font '' missing from system and substitution is not switched on in the project"},
         .files = {}},
        {.name = "fontSizeOfTheWrongType", .settings = {{"currentFont", fontObject("\"big\"")}},
         .controlHas = {"size=0 ", "chars count=0"}},
        {.name = "textAsANumber", .settings = {{"includedGlyphs", "42"}}, .controlHas = {"chars count=0"}},
        {.name = "listsAndObjectsSwapped",
         .settings = {{"includedGlyphsArray", R"({"a": 1})"}, {"glyphMetrics", "[1, 2]"}, {"exportConfigArray", "\"x\""}},
         .controlHas = kBothGlyphs},
        {.name = "metricsEntriesOfTheWrongType",
         .settings = {{"glyphMetrics", R"({"a": "wide", "b": {"xAdvanceDelta": "4"}})"}},
         .controlHas = {"xadvance=20 "}},
        // Unknown export types write the picture alone, and say so.
        {.name = "exportType99",
         .settings = {{"exportType", "99"}},
         .lines = {"WARNING: Export type 99 is not one of 0 to 11; no control file is written"},
         .files = {"x.png"}},
        {.name = "exportTypeMinus1",
         .settings = {{"exportType", "-1"}},
         .lines = {"WARNING: Export type -1 is not one of 0 to 11; no control file is written"},
         .files = {"x.png"}},
        {.name = "exportType1e12",
         .settings = {{"exportType", "1e12"}},
         .lines = {"WARNING: Export type 2147483647 is not one of 0 to 11; no control file is written"},
         .files = {"x.png"}},
        // Elements that are not included glyph records are left out.
        {.name = "includedGlyphsArrayOfNonObjects",
         .settings = {{"includedGlyphsArray", R"([1, "a", null, true, [2], {"charId": 97}])"}},
         .controlHas = {"chars count=0"},
         .reportHas = {"Glyph count             : 0"}},
        // Code units keep their low 16 bits: 70000 is U+1170, which the font lacks; 65633 is 'a'.
        {.name = "charIdBeyond16Bits",
         .settings = {{"includedGlyphsArray",
                       R"([{"$class": "QMIncludedGlyph", "character": "x", "charId": 70000, "glyphId": 0}, )"
                       R"({"$class": "QMIncludedGlyph", "character": "a", "charId": 1114209, "glyphId": 0}])"}},
         // 70000 is U+11170, which the font lacks; 1114209 is beyond Unicode and keeps its low
         // 16 bits, 97.
         .controlHas = {"chars count=1", "char id=97 "},
         .controlLacks = {"id=70000", "id=4464", "id=1114209"},
         .reportHas = {"Glyph count             : 2"}},
        // The generator never opens the font file a project remembers, not even a device.
        {.name = "loadedFontURLOfANonFont",
         .settings = {{"loadedFontURL", R"({"$class": "URL", "url": "file://{tmp}/notafont.ttf"})"}},
         .controlHas = kBothGlyphs},
        {.name = "loadedFontURLOfADevice",
         .settings = {{"loadedFontURL", R"({"$class": "URL", "url": "file:///dev/zero"})"}},
         .controlHas = kBothGlyphs},
        {.name = "fontFileThatIsNoFont",
         .settings = {{"currentFont", R"({"$class": "Font", "family": "Nofont", "pointSize": 32, )"
                                      R"("postScriptName": "Nofont", "file": "{tmp}/notafont.ttf"})"},
                      {"currentFontName", "\"Nofont\""}},
         .status = 1,
         .lines = {"Font 'Nofont' missing from system and substitution is not switched on in the project"},
         .files = {}},
        // Glyph sets hold at most 65536 records, counted before any is made.
        {.name = "aMillionCharacters",
         .settings = {{"includedGlyphs", jsonString(1000000, u'a')}},
         .status = 1,
         .lines = {"The project includes 1000000 glyphs, more than the 65536 one run can generate"},
         .files = {}},
        {.name = "oneRecordTooMany",
         .settings = {{"includedGlyphsArray", includedRecords(65537)}},
         .status = 1,
         .lines = {"The project includes 65537 glyphs, more than the 65536 one run can generate"},
         .files = {}},
        // The largest set passes the limit. Spaces draw nothing, so even with the largest padding
        // they cost no bitmap memory, and one space given 65536 times is one glyph.
        {.name = "theLargestSet",
         .settings = {{"includedGlyphs", jsonString(65536, u' ')}, {"glyphPadding", "8192"}},
         .controlHas = {"chars count=1\n"}},
        // A glyph too large for its bitmap is named and left out; the others are generated.
        {.name = "oneGlyphTooLarge",
         .settings = {{"currentFont", fontObject("16384")}, {"includedGlyphs", "\"|.\""}},
         .lines = {QStringLiteral("re:") + escaped(QStringLiteral("WARNING: Glyph '|' (U+007C) needs a bitmap of "))
                   + QStringLiteral("\\d+ x \\d+")
                   + escaped(QStringLiteral(" pixels, more than 16384 a side or 67108864 in all; it is left out"))},
         .controlHas = {"chars count=1", "char id=46 "},
         .controlLacks = {"char id=124 "}},
        {.name = "fontObjectOf1e12Points",
         .settings = {{"currentFont", fontObject("1e12")}},
         .lines = {QStringLiteral("re:WARNING: Glyph 'a' \\(U\\+0061\\) needs a bitmap of \\d+ x \\d+ pixels, .*"),
                   QStringLiteral("re:WARNING: Glyph 'b' \\(U\\+0062\\) needs a bitmap of \\d+ x \\d+ pixels, .*")},
         .controlHas = {"size=16384 ", "chars count=0"}},
        // Glyphs that each fit but together could take too much memory refuse the run before
        // anything is rendered.
        {.name = "glyphBitmapsBeyondTheRunsLimit",
         .settings = {{"currentFont", fontObject("6000")}, {"includedGlyphs", "\"abcdefghijklmnopqrstuvwxyz0123456789\""}},
         .status = 1,
         .lines = {QStringLiteral("re:The glyph bitmaps could need \\d+ MiB, more than the 1024 MiB one run may use: "
                                  "lower the font size, the number of glyphs, the padding, the outline or the shadow")},
         .files = {}},
        // Per-glyph adjustments keep to the same ranges; a picture larger than any glyph bitmap is
        // left out and the glyph is drawn from the font.
        {.name = "glyphDeltasOf1e12",
         .settings = {{"glyphMetrics", R"({"a": {"xAdvanceDelta": 1e12, "yOffsetDelta": -1e12}})"}},
         .controlHas = {"xadvance=16404 ", "yoffset=-16376 "}},
        {.name = "pictureOfAbsurdSize",
         .settings = {{"glyphMetrics",
                       QStringLiteral(R"({"a": {"manualImage": true, "image": {"$class": "Image", "png": "%1", )"
                                      R"("size": [1e300, 1e300]}}})")
                           .arg(QLatin1String(kOnePixelPng))}},
         .lines = {"WARNING: The picture of glyph 'a' (U+0061) is 1e+300 x 1e+300 points, more than 16384 a side or "
                   "67108864 in all; the glyph is drawn from the font"},
         .controlHas = {"char id=97     x=23    y=2     width=18    height=22 "}},
    };
}

INSTANTIATE_TEST_SUITE_P(Projects, HostileProject, ::testing::ValuesIn(projectCases()), caseName);

// The run's memory limit rests on an upper bound of every glyph bitmap, worked out before the
// glyphs render; it must hold for the renderer's own sizes, whatever the effects, and stay close.
TEST(GlyphBitmapBound, coversWhatTheRendererAllocates)
{
    const Settings variants[] = {
        {},
        {{"glyphPadding", "7"}},
        {{"glyphPadding", "-3"}},
        {{"outline", "true"}, {"outlineWidth", "5.5"}, {"outlineStyle", "0"}},
        {{"outline", "true"}, {"outlineWidth", "5.5"}, {"outlineStyle", "1"}},
        {{"outline", "true"}, {"outlineWidth", "5.5"}, {"outlineStyle", "2"}},
        {{"outline", "true"}, {"outlineWidth", "5.5"}, {"outlineStyle", "7"}, {"shadow", "true"}},
        {{"shadow", "true"}, {"shadowBlurRadius", "6"}, {"shadowOffsetX", "-9"}, {"shadowOffsetY", "4"}},
        {{"outline", "true"}, {"outlineWidth", "3"}, {"outlineStyle", "2"}, {"shadow", "true"},
         {"shadowBlurRadius", "2"}, {"shadowOffsetX", "12"}, {"shadowOffsetY", "-12"}, {"glyphPadding", "4"}},
    };
    for (const Settings& variant : variants) {
        Settings settings = variant;
        settings.emplace_back(QStringLiteral("includedGlyphs"), QStringLiteral("\"aW.|g\""));
        const ProjectReadResult read = readProjectData(projectText(settings, QString()), QStringLiteral("bound"));
        ASSERT_TRUE(read.settings);
        GlyphGenerator generator(*read.settings);
        generator.updateGlyphCache();
        const GlyphBitmapRoom room = generator.glyphBitmapRoom();
        std::vector<double> bounds;
        for (const auto& record : generator.glyphArray)
            bounds.push_back(glyphBitmapPixelsAtMost(record->box.metrics.size, room));
        generator.generateGlyphs();
        for (size_t i = 0; i < bounds.size(); ++i) {
            const GlyphImageView& record = *generator.glyphArray[i];
            SCOPED_TRACE(record.source.character.toStdString() + " with "
                         + projectText(variant, QString()).toStdString());
            // The renderer allocates only a bitmap of at least a pixel a side within its limits.
            const double w = record.render.requiredSizeWidth, h = record.render.requiredSizeHeight;
            if (record.render.refusedAsTooLarge || w < 1 || h < 1)
                continue;
            EXPECT_GE(bounds[i], w * h);
            // Beyond the planned room the bound allows for what mitres and blurs may add.
            const double extra = 2 + 2 * glyphInkAllowance(room);
            EXPECT_LE(bounds[i], (w + extra) * (h + extra));
        }
    }
}

// Fonts: a copy of DejaVu Sans renamed DejaVx Sans, so that only the file provides it, broken in
// one way each.
QByteArray renamedFont()
{
    return test::renameInNameTable(test::readBytes(test::dejaVuSansPath()), QStringLiteral("DejaVu"),
                                   QStringLiteral("DejaVx"));
}

// The copy keeps every glyph index of the original.
int glyphFor(char16_t character)
{
    const QList<Font> fonts = FontService::fontsFromFile(test::dejaVuSansPath(), 32);
    return fonts.isEmpty() ? -1 : fonts.first().glyphIndexForCharacter(character);
}

Settings withFontFromTheFile(const Settings& more = {})
{
    Settings settings = {
        {"currentFont", R"({"$class": "Font", "family": "DejaVx Sans", "pointSize": 32, "postScriptName": "DejaVxSans", )"
                        R"("file": "{tmp}/font.ttf"})"},
        {"currentFontName", "\"DejaVx Sans\""},
    };
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

std::vector<HostileCase> fontCases()
{
    const QString missing =
        QStringLiteral("Font 'DejaVx Sans' missing from system and substitution is not switched on in the project");
    const Settings kerningLetters = withFontFromTheFile({{"includedGlyphs", "\"AVTo\""}});
    return {
        {.name = "intactCopy",
         .settings = withFontFromTheFile(),
         .controlHas = {"face=\"DejaVx Sans\"", "chars count=2"},
         .font = renamedFont},
        {.name = "truncatedFile",
         .settings = withFontFromTheFile(),
         .status = 1,
         .lines = {missing},
         .files = {},
         .font =
             [] {
                 const QByteArray font = renamedFont();
                 const auto glyf = test::findTable(font, "glyf");
                 return glyf ? font.left(glyf->offset + glyf->length / 2) : QByteArray();
             }},
        {.name = "zeroUnitsPerEm",
         .settings = withFontFromTheFile(),
         .status = 1,
         .lines = {missing},
         .files = {},
         .font = [] { return test::withZeroUnitsPerEm(renamedFont()); }},
        // The pairs that lie inside the table are exported; the claimed rest is never read.
        {.name = "kernCountAsInTheTable", .settings = kerningLetters, .controlHas = {"kernings count=6"}, .font = renamedFont},
        {.name = "kernCountLargerThanTheTable",
         .settings = kerningLetters,
         .controlHas = {"kernings count=6"},
         .font = [] { return test::withKernPairCount(renamedFont(), 0xFFFF); }},
        // A glyph without an outline draws nothing and is left out; the others are generated.
        {.name = "glyphWithoutOutline",
         .settings = withFontFromTheFile(),
         .controlHas = {"chars count=1", "char id=98 "},
         .controlLacks = {"char id=97 "},
         .font = [] { return test::withEmptyGlyph(renamedFont(), glyphFor(u'a')); }},
        {.name = "glyphCrossingItself",
         .settings = withFontFromTheFile({{"includedGlyphs", "\"I\""}, {"outline", "true"}}),
         .controlHas = {"chars count=1", "char id=73 "},
         .font = [] { return test::withBowTieGlyph(renamedFont(), glyphFor(u'I'), 1024); }},
    };
}

INSTANTIATE_TEST_SUITE_P(Fonts, HostileProject, ::testing::ValuesIn(fontCases()), caseName);

} // namespace
} // namespace lk
