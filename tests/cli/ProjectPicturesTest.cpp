// Pictures of a project as the command line uses them: a fill picture or a glyph's own picture of
// any size the project file may hold is decoded and drawn, and one that does not decode refuses the
// run with its line, rather than leaving the glyphs empty with a status of success.

#include "cli/ExportEndToEndSupport.h"
#include "cli/PngFixtures.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lk {
namespace {

// A red RGB picture of side x side pixels, in base64 as the project file stores pictures: the first
// row red, every other row the same as the one above.
QString redPicture(int side)
{
    QByteArray rows;
    rows += '\0';
    for (int x = 0; x < side; ++x)
        rows += QByteArray("\xff\x00\x00", 3);
    for (int y = 1; y < side; ++y)
        rows += '\x02' + QByteArray(qsizetype(side) * 3, '\0');
    return QString::fromLatin1(test::squarePng(side, 8, 2, rows).toBase64());
}

// A PNG's signature and header, then bytes that are no PNG data.
QString brokenPicture()
{
    QByteArray bytes = QByteArray::fromBase64(redPicture(4).toLatin1()).left(33);
    bytes += QByteArray(64, 'x');
    return QString::fromLatin1(bytes.toBase64());
}

QJsonObject picture(const QString& png)
{
    return QJsonObject{{QStringLiteral("$class"), QStringLiteral("Image")}, {QStringLiteral("png"), png}};
}

struct PictureCase {
    const char* name;
    std::function<void(QJsonObject& project)> change;
    int status;
    QString line; // after the heading; empty for none
};

TEST(ProjectPictures, AreDrawnWhateverTheirSizeOrRefuseTheRun)
{
    const std::vector<PictureCase> cases = {
        // 33.6 million pixels: within what a project may hold, past what Qt decodes by default.
        {"fillPictureOf5800Squared",
         [](QJsonObject& p) {
             p[QStringLiteral("fillType")] = 2;
             p[QStringLiteral("fillImage")] = picture(redPicture(5800));
         },
         0, QString()},
        {"fillPictureThatDoesNotDecode",
         [](QJsonObject& p) {
             p[QStringLiteral("fillType")] = 2;
             p[QStringLiteral("fillImage")] = picture(brokenPicture());
         },
         1, QStringLiteral("The project's picture fillImage cannot be decoded")},
        {"glyphPictureThatDoesNotDecode",
         [](QJsonObject& p) {
             QJsonObject entry{{QStringLiteral("manualImage"), true}, {QStringLiteral("image"), picture(brokenPicture())}};
             p[QStringLiteral("glyphMetrics")] = QJsonObject{{QStringLiteral("A"), entry}};
         },
         1, QStringLiteral("The project's picture glyphMetrics \u203a A \u203a image cannot be decoded")},
    };
    const QJsonObject fixture =
        QJsonDocument::fromJson(test::readBytes(test::endToEndFixture(QStringLiteral("letters.LetterkilnProject")))).object();
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QJsonObject project = fixture;
        c.change(project);
        const QString path = folder.filePath(QStringLiteral("p.LetterkilnProject"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(project).toJson());
        file.close();
        const test::FullResult result =
            test::runLetterkilnFully({path, folder.filePath(QStringLiteral("x")), QStringLiteral("-nk")}, folder.path());
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.standardOutput.toStdString(),
                  (test::heading() + (c.line.isEmpty() ? QByteArray() : c.line.toUtf8() + '\n')).toStdString());
        if (c.status != 0)
            continue;
        EXPECT_EQ(result.standardError.toStdString(), "");
        // The glyphs are painted with the picture's red (their insides; the edges are lighter).
        const QImage atlas(folder.filePath(QStringLiteral("x.png")));
        ASSERT_FALSE(atlas.isNull());
        int red = 0;
        for (int y = 0; y < atlas.height(); ++y)
            for (int x = 0; x < atlas.width(); ++x)
                red += atlas.pixel(x, y) == qRgba(255, 0, 0, 255);
        EXPECT_GT(red, 100);
    }
}

} // namespace
} // namespace lk
