// A kerned msdf font exported as text, XML and JSON and loaded by the engines' own readers: PixiJS
// 8's XML parser and load-bmfont's JSON path read the distanceField block with its type and
// range; every other reader still loads the files with the new line or element in them and
// reads every glyph and pair as the text file states them.

#include "cli/ExportEndToEndSupport.h"
#include "cli/FixtureFontSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lk {
namespace {

struct Read {
    std::optional<QJsonObject> font;
    std::string failure;
};

Read readWith(const char* reader, const QString& file)
{
    QProcess node;
    node.start(QStringLiteral("node"), {QStringLiteral(LETTERKILN_SOURCE_DIR "/tests/readers/read-engines.js"),
                                         QString::fromLatin1(reader), file});
    Read read;
    if (!node.waitForFinished(60000) || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0) {
        read.failure = reader + std::string(" failed: ") + node.readAllStandardError().toStdString();
        return read;
    }
    read.font = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    return read;
}

TEST(DistanceFieldReaders, EnginesReadTheBlockAndEveryReaderStillLoadsTheFiles)
{
    test::FixtureFonts fonts;
    QTemporaryDir folder;
    // The kerned fixture project made an msdf font.
    QFile fixture(test::endToEndFixture(QStringLiteral("kerned-cafe.LetterkilnProject")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QJsonObject project = QJsonDocument::fromJson(fixture.readAll()).object();
    project.insert(QStringLiteral("distanceFieldType"), QStringLiteral("msdf"));
    project.insert(QStringLiteral("distanceFieldRange"), 4);
    const QString projectPath = folder.filePath(QStringLiteral("field.LetterkilnProject"));
    QFile written(projectPath);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(QJsonDocument(project).toJson());
    written.close();

    const auto exportAs = [&](const char* token, const char* extension) {
        const QString base = folder.filePath(QString::fromLatin1(token));
        const test::FullResult run = test::runLetterkilnFully(
            {projectPath, base, QStringLiteral("-fo"), QString::fromLatin1(token)}, folder.path(), std::nullopt,
            fonts.environment());
        EXPECT_EQ(run.status, 0) << token << ": " << run.standardOutput.toStdString();
        return base + QLatin1Char('.') + QLatin1String(extension);
    };
    const QString text = exportAs("PlainText-fnt", "fnt");
    const QString xml = exportAs("XML-xml", "xml");
    const QString json = exportAs("JSON-json", "json");
    const test::FontFacts expected = test::parseTextControlFile(test::readBytes(text));
    ASSERT_FALSE(expected.chars.isEmpty());
    ASSERT_TRUE(expected.kernings && !expected.kernings->isEmpty());

    struct Reader {
        const char* name;
        const QString* file;
        bool readsBlock; // gives the field's type and range
    };
    // PixiJS's text parser takes only lines whose tag is all lower case, so it passes over the
    // distanceField line; parse-bmfont's readers keep only the blocks they know.
    const Reader readers[] = {
        {"pixi-xml", &xml, true},       {"load-bmfont-json", &json, true}, {"bmfont-json", &json, true},
        {"pixi-text", &text, false},    {"bmfont-text", &text, false},     {"bmfont-xml", &xml, false},
        {"phaser-xml", &xml, false},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        const Read read = readWith(reader.name, *reader.file);
        ASSERT_TRUE(read.font) << read.failure;
        const QJsonObject& font = *read.font;
        const QJsonArray chars = font.value(QStringLiteral("chars")).toArray();
        ASSERT_EQ(chars.size(), expected.chars.size());
        QList<test::CharFacts> sorted = expected.chars;
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const QJsonObject c = chars.at(i).toObject();
            EXPECT_EQ(test::integerOf(c, "id"), sorted.at(i).id);
            EXPECT_EQ(test::integerOf(c, "x"), sorted.at(i).x);
            EXPECT_EQ(test::integerOf(c, "width"), sorted.at(i).width);
            EXPECT_EQ(test::integerOf(c, "yoffset"), sorted.at(i).yoffset);
            EXPECT_EQ(test::integerOf(c, "xadvance"), sorted.at(i).xadvance);
        }
        EXPECT_EQ(font.value(QStringLiteral("kernings")).toArray().size(), expected.kernings->size());
        if (reader.readsBlock) {
            const QJsonObject field = font.value(QStringLiteral("distanceField")).toObject();
            EXPECT_EQ(field.value(QStringLiteral("type")).toString(), QStringLiteral("msdf"));
            EXPECT_EQ(field.value(QStringLiteral("range")).toInt(), 4);
        }
    }
}

} // namespace
} // namespace lk
