// Command-line runs where the font's name or size used to go wrong: a family named outside
// ASCII, the stand-in for a family the machine lacks, a missing font with substitution,
// fixed atlas sizes that scale to a fraction, and projects without their colour keys.

#include "cli/ExportEndToEndSupport.h"
#include "cli/FixtureFontSupport.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace lk {
namespace {

using test::FontFacts;
using test::FullResult;

// The starting point for the tests below: the first two pass it as it is, the others pass copies
// changed by projectVariant, so the fixture itself is not written to.
const QString kBasicProject = test::cliFixture(QStringLiteral("basic.LetterkilnProject"));

// A copy of a fixture project, changed, written into the folder under the name.
QString projectVariant(const QString& folder, const QString& name,
                       const std::function<void(QJsonObject&)>& change, const QString& source = kBasicProject)
{
    // Keys that `change` leaves alone keep the fixture's values. A source that does not parse as a
    // JSON object gives an empty one, and the variant then holds just what `change` inserts.
    QJsonObject project = QJsonDocument::fromJson(test::readBytes(source)).object();
    change(project);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".LetterkilnProject");
    QFile file(path);
    // A failed open, a failed write (-1) and an empty write (0) all end in a null string, which
    // callers can test with isEmpty().
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(project).toJson()) <= 0)
        return QString();
    // The QFile is destroyed on return, which flushes and closes it, so the project is on disk
    // before the caller starts a process that reads it.
    return path;
}

// Googletest prints a std::string readably when a comparison fails.
std::string text(const QByteArray& bytes)
{
    return bytes.toStdString();
}

// ---- A family named outside ASCII ---------------------------------------------------------

struct FaceCase {
    // The value given to -fo; it also names the case's output folder and its trace.
    const char* token;
    // The file expected in that folder. The base name is B in each case and the extension follows
    // the format.
    const char* controlFile;
    // Which reader readWithRealReader uses to load the file back.
    const char* reader;
};

TEST(NonAsciiFamily, isFoundByNameAndWrittenInEveryFormat)
{
    // Must outlive the runs: its temporary folder holds the fontconfig file and the cache they
    // use, and goes away with it.
    const test::FixtureFonts fonts;
    ASSERT_TRUE(fonts.isReady());
    QTemporaryDir folder;
    const FaceCase cases[] = {
        {"PlainText-fnt", "B.fnt", "text"},
        {"XML-fnt", "B.fnt", "xml"},
        {"Binary-fnt", "B.fnt", "binary"},
        {"SKNonRetina-skf", "B.skf", "skf"},
        {"LUA-lua", "B.lua", "lua"},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.token);
        const QString output = folder.filePath(QString::fromUtf8(c.token));
        // Three of the formats write B.fnt. With a folder for each case, a run that writes nothing
        // cannot pass on the file of the case before.
        QDir().mkpath(output);
        const FullResult result = test::runLetterkilnFully(
            {kBasicProject, output + QStringLiteral("/B"), QStringLiteral("-fnt"), QStringLiteral("Café Sans"),
             QStringLiteral("-fo"), QString::fromUtf8(c.token)},
            folder.path(), std::nullopt, fonts.environment());
        // The font is present: nothing but the heading is printed.
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(text(result.standardOutput), text(test::heading()));
        std::string failure;
        const std::optional<QJsonObject> font = test::readWithRealReader(
            QString::fromUtf8(c.reader), output + QLatin1Char('/') + QString::fromUtf8(c.controlFile), &failure);
        // Stops the test here because the next check dereferences `font`; the reader's own message
        // says why it failed.
        ASSERT_TRUE(font) << failure;
        EXPECT_EQ(font->value(QStringLiteral("info")).toObject().value(QStringLiteral("face")).toString(),
                  QStringLiteral("Café Sans"));
    }
}

// ---- The stand-in answers to the name it stands in for -------------------------------------

TEST(StandInFamily, foundByItsNameCountsAsPresent)
{
    // "Arial" resolves to the real family or, where the machine lacks it, to the stand-in;
    // either way the run goes on without a word.
    QTemporaryDir folder;
    // There is no -su here and no fixture fontconfig, so the name has to resolve with the fonts
    // the machine itself offers.
    const FullResult result = test::runLetterkilnFully(
        {kBasicProject, folder.filePath(QStringLiteral("B")), QStringLiteral("-fnt"), QStringLiteral("Arial")},
        folder.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(text(result.standardOutput), text(test::heading()));
    // The status and the heading alone would not show that the export got as far as its control
    // file.
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("B.fnt"))));
}

// ---- A missing font with substitution ------------------------------------------------------

TEST(MissingFontSubstituted, drawsTheSubstituteGlyphsAtTheProjectsSize)
{
    QTemporaryDir folder;
    const QString project = projectVariant(folder.path(), QStringLiteral("gone"), [](QJsonObject& p) {
        // Both the font object and the separate font name are replaced, so the fixture's own font
        // is not left named in either key.
        p.insert(QStringLiteral("currentFont"), QJsonObject{{"$class", "Font"},
                                                            {"family", "Gone Sans"},
                                                            {"postScriptName", "GoneSans"},
                                                            {"pointSize", 32}});
        p.insert(QStringLiteral("currentFontName"), QStringLiteral("Gone Sans"));
    });
    ASSERT_FALSE(project.isEmpty());
    const FullResult result =
        test::runLetterkilnFully({project, folder.filePath(QStringLiteral("B")), QStringLiteral("-su")}, folder.path());
    EXPECT_EQ(result.status, 0);
    // The whole output is compared, so a missing, repeated or additional message fails the test.
    EXPECT_EQ(text(result.standardOutput),
              text(test::heading() + "Font 'Gone Sans' missing from system, substitute font will be used\n"));

    const FontFacts facts = test::parseTextControlFile(test::readBytes(folder.filePath(QStringLiteral("B.fnt"))));
    EXPECT_EQ(facts.size, 32);
    // Checked before the loop, which would pass without testing anything if the list were empty.
    ASSERT_EQ(facts.chars.size(), 2);
    // At 32 points a b stands well over 20 pixels tall and advances over 15.
    for (const test::CharFacts& c : facts.chars) {
        // Lower bounds, not exact values, because the metrics depend on which substitute the
        // machine provides.
        EXPECT_GT(c.height, 20) << c.id;
        EXPECT_GT(c.xadvance, 15) << c.id;
    }
    EXPECT_GT(facts.scaleW, 8);
}

// ---- Fixed atlas sizes that scale to a fraction --------------------------------------------

struct AtlasSizeCase {
    // Names the project file, the outputs and the trace. The cases share one folder, so it must be
    // unique.
    const char* name;
    // The atlas size and the font size stored in the project, before the switches scale them.
    int width, height, fontSize;
    QStringList switches;
};

TEST(ScaledFixedAtlas, controlFileStatesThePicturesSize)
{
    // The scale is the exported size over the project's 48 points: -fs 28 gives 28/48, so 511 x
    // 301 becomes 298.08 x 175.58, while -rfs gives the factor itself. A fraction such as 255.5
    // can become 255 or 256, so the picture and the control file agree only if both take the same
    // whole number. The last case has nothing to round.
    const AtlasSizeCase cases[] = {
        {"halfOf511", 511, 257, 48, {"-fs", "24"}},            // 255.5 x 128.5
        {"relativeTenths", 511, 257, 48, {"-rfs", "0.3"}},     // 153.3 x 77.1
        {"sevenTwelfths", 511, 301, 48, {"-fs", "28"}},        // 298.08 x 175.58
        {"wholeAlready", 512, 256, 48, {"-fs", "24"}},         // 256 x 128
    };
    QTemporaryDir folder;
    for (const AtlasSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const QString project = projectVariant(folder.path(), name, [&](QJsonObject& p) {
            // With automatic sizing off, the width and height set below are the ones to be scaled.
            p.insert(QStringLiteral("autoSizeTextureAtlas"), false);
            p.insert(QStringLiteral("textureAtlasViewSize_width"), c.width);
            p.insert(QStringLiteral("textureAtlasViewSize_height"), c.height);
            p.insert(QStringLiteral("currentFontSize"), c.fontSize);
        });
        for (const char* token : {"PlainText-fnt", "Binary-fnt"}) {
            SCOPED_TRACE(token);
            // The token is part of the base name, so the text and binary runs do not overwrite
            // each other's atlas.
            const QString base = folder.filePath(name + QLatin1Char('-') + QString::fromUtf8(token));
            const FullResult result = test::runLetterkilnFully(
                QStringList{project, base, QStringLiteral("-fo"), QString::fromUtf8(token)} + c.switches,
                folder.path());
            ASSERT_EQ(result.status, 0) << text(result.standardOutput);
            const QImage atlas(base + QStringLiteral(".png"));
            ASSERT_FALSE(atlas.isNull());
            std::string failure;
            const std::optional<QJsonObject> font = test::readWithRealReader(
                QString::fromUtf8(token) == QStringLiteral("Binary-fnt") ? QStringLiteral("binary")
                                                                        : QStringLiteral("text"),
                base + QStringLiteral(".fnt"), &failure);
            ASSERT_TRUE(font) << failure;
            const FontFacts facts = test::factsFromReader(*font, false);
            // Compared with the picture, not with a number written here, so either direction of
            // rounding passes as long as both files share it.
            EXPECT_EQ(QSize(facts.scaleW, facts.scaleH), atlas.size());
        }
    }
}

// ---- Projects without their colour keys ----------------------------------------------------

TEST(MissingColourKeys, areNamedOnTheVerboseReport)
{
    QTemporaryDir folder;
    const QString project = projectVariant(folder.path(), QStringLiteral("colourless"), [](QJsonObject& p) {
        // Two effects lose their colour, while the shadow is switched on with its colour kept: it
        // must not bring a warning of its own.
        p.remove(QStringLiteral("fillColor"));
        p.remove(QStringLiteral("outlineColor"));
        p.insert(QStringLiteral("outline"), true);
        p.insert(QStringLiteral("outlineWidth"), 2);
        p.insert(QStringLiteral("shadow"), true); // its colour is in the project
    });
    ASSERT_FALSE(project.isEmpty());
    const QString warnings = QStringLiteral("WARNING: The project has no fillColor; that effect draws nothing\n"
                                            "WARNING: The project has no outlineColor; that effect draws nothing\n");

    const FullResult verbose =
        test::runLetterkilnFully({project, folder.filePath(QStringLiteral("B")), QStringLiteral("-v")}, folder.path());
    EXPECT_EQ(verbose.status, 0);
    const QString report = QString::fromUtf8(verbose.standardOutput);
    // The rule, both warnings and the closing line must follow each other directly, fill before
    // outline, so a further warning between them, such as one for the shadow, fails.
    EXPECT_TRUE(report.contains(QStringLiteral("----------------------------------------------\n") + warnings +
                                QStringLiteral("Finished\n")))
        << report.toStdString();

    // The same project without -v: the missing colours must then go unmentioned, which the exact
    // comparison with the heading checks.
    const FullResult quiet =
        test::runLetterkilnFully({project, folder.filePath(QStringLiteral("B")), QStringLiteral("-nk")}, folder.path());
    EXPECT_EQ(text(quiet.standardOutput), text(test::heading()));
}

} // namespace
} // namespace lk
