// Command-line runs that reach the generator: what the switches change in the settings (as the
// verbose report shows them), the files written, and the project file left as it was.

#include "cli/CommandLineSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace lk {
namespace {

using test::ProcessResult;
using test::runLetterkiln;

// The verbose report of the basic fixture project; cases change what their switches change.
struct Report {
    QString included = QStringLiteral("ab");
    int count = 2;
    QString fontName = QStringLiteral("DejaVu Sans");
    int targetSize = 32;
    const char* substitute = "NO";
    std::optional<QString> substitutionFont;
    const char* outlinePng = "NO";
    const char* generateKerning = "YES";

    // Must match the program's report character by character, blanks before the colons included.
    // Lines with fixed text are values that no case changes; the native size, for one, stays at 32
    // when -fs lowers the target size.
    QByteArray text() const
    {
        QString t;
        t += QStringLiteral("Included glyphs         : %1\n").arg(included);
        t += QStringLiteral("NPOT Texture            : NO\n");
        t += QStringLiteral("Glyph count             : %1\n").arg(count);
        t += QStringLiteral("Font name               : %1\n").arg(fontName);
        t += QStringLiteral("Native font size        : 32\n");
        t += QStringLiteral("Target font size        : %1\n").arg(targetSize);
        t += QStringLiteral("Substitute glyphs       : %1\n").arg(QLatin1String(substitute));
        // The YES or NO and the extra line below come from the same optional, so a case sets one
        // field and the two cannot disagree.
        t += QStringLiteral("Manual Substitution Font: %1\n").arg(QLatin1String(substitutionFont ? "YES" : "NO"));
        if (substitutionFont)
            t += QStringLiteral("Substitution Font       : %1\n").arg(*substitutionFont);
        t += QStringLiteral("Outline PNG             : %1\n").arg(QLatin1String(outlinePng));
        t += QStringLiteral("Autosize Texture        : YES\n");
        t += QStringLiteral("Kerning Available       : YES\n");
        t += QStringLiteral("Generate Kerning Info   : %1\n").arg(QLatin1String(generateKerning));
        t += QStringLiteral("----------------------------------------------\n");
        return t.toUtf8();
    }
};

// Starts from the basic project's report and lets the case alter just what its switches affect:
// setting targetSize to 16 changes the target line and leaves the rest as it was.
template <typename Change>
Report reportWith(Change change)
{
    Report report;
    change(report);
    return report;
}

// One run and what it must leave behind. An empty files list has a second meaning: the run is
// expected to fail with status 1.
struct RunCase {
    const char* name;
    QString project;         // fixture file name, or the name as typed
    QStringList switches;    // {fx}: the fixture folder
    QByteArray expected;     // after the heading
    QStringList files;       // what the run leaves in the output folder
};

// File lists are compared as a whole and in order, so a case has to name its files in the order
// filesIn returns them.
const QStringList kTextAtlas = {QStringLiteral("out.fnt"), QStringLiteral("out.png")};
// Belongs to the verbose report: the cases without -v expect no such line.
const QByteArray kFinished = "Finished\n";

const std::vector<RunCase>& runCases()
{
    // The counts follow from the included text. Text given by -in or -inf is reduced to one of
    // each character and gains a blank at the end, so "abca" becomes a, b, c and the blank, which
    // makes 4. Text stored in the project gains none, so "ab" and "xy" stay at 2. A font that is
    // missing ends the run with no files unless -su is given.
    static const std::vector<RunCase> cases = {
        {"verboseReportAndFinished", "basic.LetterkilnProject", {"-v"}, Report().text() + kFinished, kTextAtlas},
        // The project has verbose and outline on; only the switches decide them here.
        {"quietWithoutVerboseSwitch", "basic.LetterkilnProject", {"-nk"}, "", kTextAtlas},
        {"helpAfterFileNamesIsSkipped", "basic.LetterkilnProject", {"-h"}, "", kTextAtlas},
        {"anyExtensionNamesTheProject", "basic.json", {"-v"}, Report().text() + kFinished, kTextAtlas},
        {"noKerning", "basic.LetterkilnProject", {"-nk", "-v"},
         reportWith([](Report& r) { r.generateKerning = "NO"; }).text() + kFinished, kTextAtlas},
        {"outlinePicture", "basic.LetterkilnProject", {"-v", "-ol"},
         reportWith([](Report& r) { r.outlinePng = "YES"; }).text() + kFinished,
         {"out-outline.png", "out.fnt", "out.png"}},
        {"format", "basic.LetterkilnProject", {"-fo", "XML-xml"}, "", {"out.png", "out.xml"}},
        {"fontSize", "basic.LetterkilnProject", {"-fs", "16", "-v"},
         reportWith([](Report& r) { r.targetSize = 16; }).text() + kFinished, kTextAtlas},
        {"fontSizeLastWins", "basic.LetterkilnProject", {"-fs", "12", "-fs", "10", "-v"},
         reportWith([](Report& r) { r.targetSize = 10; }).text() + kFinished, kTextAtlas},
        // 32 x 0.1 is below the 4-point floor.
        {"relativeFontSize", "basic.LetterkilnProject", {"-rfs", "0.1", "-v"},
         reportWith([](Report& r) { r.targetSize = 4; }).text() + kFinished, kTextAtlas},
        // Sans is met again as a stray word; -v still applies.
        {"fontNameOfTwoWords", "basic.LetterkilnProject", {"-fnt", "DejaVu", "Sans", "-v"},
         Report().text() + kFinished, kTextAtlas},
        {"substitutionFont", "basic.LetterkilnProject", {"-sfnt", "DejaVu", "Sans", "-v"},
         reportWith([](Report& r) { r.substitutionFont = QStringLiteral("DejaVu Sans"); }).text() + kFinished,
         kTextAtlas},
        // Each character once: the repeated a, and the e that first came with its accent.
        {"includedText", "basic.LetterkilnProject", {"-in", "abca", "-v"},
         reportWith([](Report& r) { r.included = QStringLiteral("abc "); r.count = 4; }).text() + kFinished,
         kTextAtlas},
        {"includedTextWithAMark", "basic.LetterkilnProject", {"-in", QStringLiteral("e\u0301e"), "-v"},
         reportWith([](Report& r) { r.included = QStringLiteral("e\u0301\u0301 "); r.count = 3; }).text() + kFinished,
         kTextAtlas},
        {"storedRecordsWin", "saved.LetterkilnProject", {"-v"},
         reportWith([](Report& r) { r.included = QStringLiteral("xy"); }).text() + kFinished, kTextAtlas},
        {"includedTextReplacesStoredRecords", "saved.LetterkilnProject", {"-in", "abc", "-v"},
         reportWith([](Report& r) { r.included = QStringLiteral("abc "); r.count = 4; }).text() + kFinished,
         kTextAtlas},
        // Each character once, the line break included, and the blank at the end.
        {"includedFile", "saved.LetterkilnProject", {"-inf", "{fx}/abca.txt", "-v"},
         reportWith([](Report& r) { r.included = QStringLiteral("abc\n "); r.count = 5; }).text() + kFinished,
         kTextAtlas},
        {"missingFontSubstituted", "missingfont.LetterkilnProject", {"-su", "-v"},
         "Font 'Gone Sans' missing from system, substitute font will be used\n"
             + reportWith([](Report& r) { r.fontName = QStringLiteral("Gone Sans"); r.substitute = "YES"; }).text()
             + kFinished,
         kTextAtlas},
        {"missingFontEndsTheRun", "missingfont.LetterkilnProject", {"-v"},
         "Font 'Gone Sans' missing from system and substitution is not switched on in the project\n", {}},
        // A PostScript name finds the font but is neither its family nor its full name.
        {"postScriptNameCountsAsMissing", "basic.LetterkilnProject", {"-fnt", "DejaVuSans", "-v"},
         "Font 'DejaVuSans' missing from system and substitution is not switched on in the project\n", {}},
        {"postScriptNameWithSubstitution", "basic.LetterkilnProject", {"-fnt", "DejaVuSans", "-su"},
         "Font 'DejaVuSans' missing from system, substitute font will be used\n", kTextAtlas},
    };
    return cases;
}

class CommandLineRun : public ::testing::TestWithParam<RunCase> {};

// Checks a run from four sides: its output, its status, the files it leaves, and the project file,
// which must be the same afterwards.
TEST_P(CommandLineRun, appliesItsSwitches)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString project = test::cliFixture(GetParam().project);
    // A case may name the project with another extension. "basic.json" has the base name "basic",
    // so the file to watch is basic.LetterkilnProject, the one the program reads.
    const QString projectFile = test::cliFixture(QFileInfo(GetParam().project).completeBaseName()
                                                 + QStringLiteral(".LetterkilnProject"));
    const QByteArray projectBefore = test::readBytes(projectFile);
    // The time catches a project that was saved again with identical bytes, which comparing the
    // contents would miss.
    const QDateTime modifiedBefore = QFileInfo(projectFile).lastModified();

    QStringList arguments{project, tmp.path() + QStringLiteral("/out")};
    // Copied for each round because replace works in place and the parameter is const.
    for (QString argument : GetParam().switches)
        arguments << argument.replace(QStringLiteral("{fx}"), QStringLiteral(LETTERKILN_FIXTURE_DIR "/cli"));
    const ProcessResult result = runLetterkiln(arguments);

    EXPECT_EQ(result.standardOutput.toStdString(), (test::heading() + GetParam().expected).toStdString());
    // Status and files go together: a run that is expected to write nothing must also report
    // failure.
    EXPECT_EQ(result.status, GetParam().files.isEmpty() ? 1 : 0);
    EXPECT_EQ(test::filesIn(tmp.path()), GetParam().files);
    EXPECT_EQ(test::readBytes(projectFile), projectBefore);
    EXPECT_EQ(QFileInfo(projectFile).lastModified(), modifiedBefore);
}

// Cases are listed under their own names, so these must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(, CommandLineRun, ::testing::ValuesIn(runCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder "sub" is never created, so the run succeeds only if "./sub/../font" is reduced to
// "font" before the destination is checked. The files then land in the working folder passed as
// the last argument.
TEST(CommandLineOutput, relativeOutputPathIsTakenFromTheWorkingFolder)
{
    QTemporaryDir tmp;
    // The -nk switch is there because a command line without any switch would start the windowed
    // application.
    const ProcessResult result = runLetterkiln(
        {test::cliFixture(QStringLiteral("basic.LetterkilnProject")), QStringLiteral("./sub/../font"),
         QStringLiteral("-nk")},
        tmp.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(test::filesIn(tmp.path()), (QStringList{QStringLiteral("font.fnt"), QStringLiteral("font.png")}));
}

} // namespace
} // namespace lk
