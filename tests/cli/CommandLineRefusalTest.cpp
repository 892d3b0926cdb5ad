// Every refusal of the command line: its message, its place in the order of checks, its status,
// and that nothing is written.

#include "cli/CommandLineSupport.h"

#include "cli/IncludedGlyphsFile.h"
#include "platform/Files.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lk {
namespace {

using test::ProcessResult;
using test::runLetterkiln;

// One command line that must be refused. The strings are templates, since the temporary folder
// exists only once the test runs. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct RefusalCase {
    const char* name;
    QStringList arguments; // {fx}: the fixture folder, {tmp}: an empty folder, {basic}: a valid project
    QString expected;      // after the heading; {usage}: the usage text
};

// Also serves as a probe: a case that ends in "-fo x" and expects this list shows that the
// switches before it were accepted, because the first refusal would have ended the run with
// another message. It does so without writing an atlas.
const QString kFormatList = QStringLiteral(
    "Unrecognised format. Format should be one of the following:\n"
    "PlainText-fnt\nBinary-fnt\nPlainText-txt\nXML-fnt\nXML-xml\nLUA-lua\n"
    "SKNonRetina-skf\nSKRetina-skf\nSKRetinaIphone-skf\nSKRetinaIpad-skf\nAGK-txt\nJSON-json\n");

// Puts a valid project and an output path in an existing folder in front, so the run gets past the
// file checks and the switches decide the outcome.
QStringList withProject(const QStringList& switches)
{
    return QStringList{QStringLiteral("{basic}"), QStringLiteral("{tmp}/out")} + switches;
}

// The table is built on the first call and lives until the program ends, so returning a reference
// is sound.
const std::vector<RefusalCase>& refusalCases()
{
    // The cases fix the order of the checks: file names first, then the project, then the
    // destination folder, then the switches from left to right. That is why a missing project is
    // reported even when the folder is missing too, and a missing folder even when "-fo bogus"
    // follows. The basic project's font size of 32 is the upper limit for -fs: 33 is refused, 32
    // passes, and "12px" passes on its leading digits. When -fs and -rfs meet, the message comes
    // from whichever stands second.
    static const std::vector<RefusalCase> cases = {
        {"helpAlone", {"-h"}, "{usage}"},
        {"switchAlone", {"-v"}, "{usage}"},
        {"oneFileArgument", {"{basic}", "-h"}, "Error: '-h' is not a filename.\n{usage}"},
        {"switchAsFirstFileName", {"-v", "a", "b"}, "Error: '-v' is not a filename.\n{usage}"},
        {"switchAsSecondFileName", {"{basic}", "-fs", "12"}, "Error: '-fs' is not a filename.\n{usage}"},
        {"firstFileNameCheckedFirst", {"-in", "-v", "b"}, "Error: '-in' is not a filename.\n{usage}"},
        {"projectMissing", {"{tmp}/none.json", "{tmp}/out", "-v"},
         "Letterkiln project file '{tmp}/none.LetterkilnProject' not found!\n"},
        {"projectPathAsTyped", {"{tmp}/sub/../none", "{tmp}/out", "-v"},
         "Letterkiln project file '{tmp}/sub/../none.LetterkilnProject' not found!\n"},
        {"projectCheckedBeforeFolder", {"{tmp}/none", "{tmp}/nofolder/out", "-v"},
         "Letterkiln project file '{tmp}/none.LetterkilnProject' not found!\n"},
        {"destinationMissing", {"{basic}", "{tmp}/nofolder/out", "-v"},
         "Destination folder '{tmp}/nofolder' does not exist!\n"},
        {"destinationStandardized", {"{basic}", "{tmp}/a/../nofolder/./out", "-v"},
         "Destination folder '{tmp}/nofolder' does not exist!\n"},
        {"folderCheckedBeforeSwitches", {"{basic}", "{tmp}/nofolder/out", "-fo", "bogus"},
         "Destination folder '{tmp}/nofolder' does not exist!\n"},
        {"fontNameMissing", withProject({"-fnt"}), "A font name must be specified\n"},
        {"fontNameEmpty", withProject({"-fnt", ""}), "A font name must be specified\n"},
        {"fontNotFound", withProject({"-fnt", "No Such Font Family"}), "The font specified in -fnt cannot be found\n"},
        {"fontFileMissingValue", withProject({"-fntfile"}), "A font path and name must be provided when using -fntfile\n"},
        {"fontFileNotFound", withProject({"-fntfile", "{tmp}/gone.ttf"}),
         "The custom font supplied to -fntfile could not be found\n"},
        {"fontFileOnlyChecked", withProject({"-fntfile", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "-fo", "x"}),
         kFormatList},
        {"substituteFontMissingValue", withProject({"-sfnt"}), "A font name must be specified as the substitute font\n"},
        {"substituteFontNotFound", withProject({"-sfnt", "No Such Font Family"}),
         "The font specified in -sfnt cannot be found\n"},
        {"fontSizeMissingValue", withProject({"-fs"}), "New font size has not been provided\n"},
        {"fontSizeZero", withProject({"-fs", "0"}), "New font size must be greater than 0\n"},
        {"fontSizeNegative", withProject({"-fs", "-3"}), "New font size must be greater than 0\n"},
        {"fontSizeNotANumber", withProject({"-fs", "abc"}), "New font size must be greater than 0\n"},
        {"fontSizeAboveProject", withProject({"-fs", "33"}),
         "The target font size cannot be larger than the native font size\n"},
        {"fontSizeEqualToProjectAccepted", withProject({"-fs", "32", "-fo", "x"}), kFormatList},
        {"fontSizeLeadingDigits", withProject({"-fs", "12px", "-fo", "x"}), kFormatList},
        {"fontSizeThenRelative", withProject({"-fs", "12", "-rfs", "0.5"}), "-rfs cannot be used with -fs\n"},
        {"relativeThenFontSize", withProject({"-rfs", "0.5", "-fs", "12"}), "-fs can not be used with -rfs\n"},
        {"fontSizeTwiceAccepted", withProject({"-fs", "12", "-fs", "10", "-fo", "x"}), kFormatList},
        {"relativeMissingValue", withProject({"-rfs"}), "Relative font size has not been provided\n"},
        {"relativeZero", withProject({"-rfs", "0"}), "Relative font size must be greater than 0\n"},
        {"relativeNegative", withProject({"-rfs", "-0.5"}), "Relative font size must be greater than 0\n"},
        {"relativeNotANumber", withProject({"-rfs", "nan"}), "Relative font size must be greater than 0\n"},
        {"relativeAboveOne", withProject({"-rfs", "1.01"}),
         "Relative font size must not be greater than 1.0 which is 100 percent of the projects font size\n"},
        {"relativeOneAccepted", withProject({"-rfs", "1.0", "-fo", "x"}), kFormatList},
        {"formatMissingValue", withProject({"-fo"}), "Format must be provided\n"},
        {"formatOtherCase", withProject({"-fo", "xml-xml"}), kFormatList},
        {"includedMissingValue", withProject({"-in"}), "Included glyphs must be provided with the -in switch\n"},
        {"includedFileMissingValue", withProject({"-inf"}),
         "A file path and name must be provided when using the -inf switch\n"},
        // Switches are checked in the order they are given; the first refusal ends the run.
        {"firstRefusalWins", withProject({"-fo", "x", "-fs", "0"}), kFormatList},
        {"strayWordsSkipped", withProject({"stray", "-h", "-unknown", "-fs", "0"}),
         "New font size must be greater than 0\n"},
        // The value of a switch is never read as a switch of its own.
        {"valueLooksLikeSwitch", withProject({"-in", "-fs", "-fo", "x"}), kFormatList},
    };
    return cases;
}

// Empty because the test makes its own temporary folder for each case; the class only links the
// table to TEST_P.
class CommandLineRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Runs the program once per case and compares its whole standard output, so an extra line fails
// the test as surely as a wrong one. The project's bytes are read before and after the run to show
// that a refusal leaves the file's content alone.
TEST_P(CommandLineRefusal, printsItsMessageAndWritesNothing)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Takes the text by value because QString::replace changes it in place, while the case table
    // has to stay as it is.
    const auto expand = [&](QString text) {
        return text.replace(QStringLiteral("{basic}"), test::cliFixture(QStringLiteral("basic.LetterkilnProject")))
            .replace(QStringLiteral("{tmp}"), tmp.path());
    };
    QStringList arguments;
    for (const QString& argument : GetParam().arguments)
        arguments << expand(argument);
    QByteArray expected = expand(GetParam().expected).toUtf8();
    // Filled in after the other placeholders, so nothing inside the usage text is itself expanded.
    expected.replace("{usage}", test::usage());

    const QByteArray projectBefore = test::readBytes(test::cliFixture(QStringLiteral("basic.LetterkilnProject")));
    const ProcessResult result = runLetterkiln(arguments);

    EXPECT_EQ(result.standardOutput.toStdString(), (test::heading() + expected).toStdString());
    // Holds for the cases that print nothing but the usage text as well: "-h" alone also ends with
    // status 1.
    EXPECT_EQ(result.status, 1);
    // The folder starts out empty, so any name found here was left by the run; the names are
    // printed on failure.
    EXPECT_TRUE(test::filesIn(tmp.path()).isEmpty()) << test::filesIn(tmp.path()).join(u' ').toStdString();
    EXPECT_EQ(test::readBytes(test::cliFixture(QStringLiteral("basic.LetterkilnProject"))), projectBefore);
}

// The empty first argument leaves out the instantiation prefix, and the lambda replaces the
// running number with the case's name, as in
// CommandLineRefusal.printsItsMessageAndWritesNothing/helpAlone.
INSTANTIATE_TEST_SUITE_P(, CommandLineRefusal, ::testing::ValuesIn(refusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Three argument lists count as having no switch: none at all, a project with an output path, and
// "-H" with "--help". The last shows that the switch -h is matched in its exact spelling.
TEST(CommandLineEntry, withoutAnySwitchTheWindowedApplicationStarts)
{
    QTemporaryDir home;
    for (const QStringList& arguments : {QStringList{},
                                         QStringList{test::cliFixture(QStringLiteral("basic.LetterkilnProject")),
                                                     QStringLiteral("/tmp/out")},
                                         QStringList{QStringLiteral("-H"), QStringLiteral("--help")}}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the window open on a machine without a display. On Linux and
        // FreeBSD the variable also satisfies hasDisplay, which would otherwise end the program
        // before Qt starts.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Settings and data go to a temporary folder where Qt follows the XDG variables, so the
        // run neither reads nor changes those of the user.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LETTERKILN_BINARY), arguments);
        ASSERT_TRUE(process.waitForStarted());
        // A window waits for its user: the process is still there and the command line said nothing.
        EXPECT_FALSE(process.waitForFinished(1500)) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
        // The window would stay open for good, so the process is ended by force and then waited
        // for before the next round replaces the QProcess.
        process.kill();
        process.waitForFinished();
    }
}

// The counterpart of the test above: with no display the same arguments must end the program by
// itself, with a message in place of a window.
TEST(CommandLineEntry, withoutADisplayTheWindowedRoadSaysWhatToDo)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // hasDisplay is content with any one of these, so all three have to go.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LETTERKILN_BINARY),
                  {test::cliFixture(QStringLiteral("basic.LetterkilnProject")), QStringLiteral("/tmp/out")});
    ASSERT_TRUE(process.waitForFinished(10000));
    // Tells an orderly return from windowedApplicationMain apart from an abort inside Qt, which
    // QProcess would report as CrashExit.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    // This message goes to standard error and has no heading, unlike the refusals of the command
    // line, which are read from standard output after the heading.
    EXPECT_EQ(process.readAllStandardError().toStdString(),
              "letterkiln: no display to open the window on; give a switch such as -v to generate on the command "
              "line (letterkiln -h lists them)\n");
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

// Leaves the wording open and fixes only the shape: one line that names the file, status 1 and no
// output files.
TEST(CommandLineEntry, aProjectFileThatIsNoProjectIsRefusedWithOneLine)
{
    QTemporaryDir tmp;
    const ProcessResult result = runLetterkiln(
        {test::cliFixture(QStringLiteral("notaproject.LetterkilnProject")), tmp.path() + QStringLiteral("/out"),
         QStringLiteral("-v")});
    // Asserted, not just expected, because the next line cuts the heading off by its length and
    // would yield a meaningless rest without it.
    ASSERT_TRUE(result.standardOutput.startsWith(test::heading()));
    const QByteArray message = result.standardOutput.mid(test::heading().size());
    // One line break in total, and that one at the end, means exactly one line.
    EXPECT_EQ(message.count('\n'), 1);
    EXPECT_TRUE(message.endsWith('\n'));
    EXPECT_TRUE(message.contains("notaproject")) << message.toStdString();
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(test::filesIn(tmp.path()).isEmpty());
}

TEST(CommandLineEntry, anUnreadableIncludedGlyphsFileEndsWithoutALineBreak)
{
    QTemporaryDir tmp;
    const QString gone = tmp.path() + QStringLiteral("/gone.txt");
    const ProcessResult result = runLetterkiln({test::cliFixture(QStringLiteral("basic.LetterkilnProject")),
                                                tmp.path() + QStringLiteral("/out"), QStringLiteral("-inf"), gone});
    // The reason is taken from readFile itself, called on the same missing path, so the test
    // follows that function's wording and does not repeat it.
    const QByteArray expected = test::heading() + "Unable to read included glyphs file. "
                                + readFile(gone, kMaxIncludedGlyphsFileBytes).error.toUtf8();
    EXPECT_EQ(result.standardOutput.toStdString(), expected.toStdString());
    // Checked separately because the comparison above would still pass if the text from readFile
    // itself ended in a line break.
    EXPECT_FALSE(result.standardOutput.endsWith('\n'));
    EXPECT_EQ(result.status, 1);
}

// Both inputs break UTF-8 in different ways. The byte E9 announces a three-byte character but a
// space follows it; C3 announces a two-byte character and the file ends there.
TEST(CommandLineEntry, anIncludedGlyphsFileThatIsNotUtf8IsRefused)
{
    QTemporaryDir tmp;
    // Latin-1 text, and UTF-8 cut off in the middle of a character.
    for (const QByteArray& bytes : {QByteArray("caf\xE9 au lait"), QByteArray("caf\xC3")}) {
        const QString path = tmp.path() + QStringLiteral("/glyphs.txt");
        // The second round overwrites the file of the first.
        ASSERT_TRUE(writeFile(path, bytes));
        const ProcessResult result = runLetterkiln({test::cliFixture(QStringLiteral("basic.LetterkilnProject")),
                                                    tmp.path() + QStringLiteral("/out"), QStringLiteral("-inf"), path});
        // The message gives the file's name without its folder and ends without a line break. The
        // escaped bytes are the curly quotes and the apostrophe in UTF-8.
        EXPECT_EQ(result.standardOutput.toStdString(),
                  (test::heading()
                   + "Unable to read included glyphs file. The file \xE2\x80\x9Cglyphs.txt\xE2\x80\x9D couldn\xE2\x80\x99t "
                     "be opened using text encoding Unicode (UTF-8).")
                      .toStdString());
        EXPECT_EQ(result.status, 1);
    }
}

} // namespace
} // namespace lk
