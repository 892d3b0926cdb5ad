// The page written with each transparentTexels mode of the kerned Café Sans project: the control
// file and every texel's alpha are those of the plain export, bleed leaves no transparent texel
// black, premultiplied colours never exceed their alpha, and a name that is none of the three is
// written as black with a warning.

#include "cli/ExportEndToEndSupport.h"
#include "cli/FixtureFontSupport.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lk {
namespace {

struct Exported {
    QByteArray printed; // past the heading
    QByteArray control;
    QImage page;        // straight RGBA as the file holds it
};

Exported exportWith(const test::FixtureFonts& fonts, const QTemporaryDir& folder, const QString& texels)
{
    QJsonObject project =
        QJsonDocument::fromJson(test::readBytes(test::endToEndFixture(QStringLiteral("kerned-cafe.LetterkilnProject"))))
            .object();
    if (!texels.isNull())
        project.insert(QStringLiteral("transparentTexels"), texels);
    const QString name = texels.isNull() ? QStringLiteral("plain") : texels;
    const QString projectPath = folder.filePath(name + QStringLiteral(".LetterkilnProject"));
    QFile file(projectPath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(project).toJson());
    file.close();
    const QString base = folder.filePath(name);
    const test::FullResult result =
        test::runLetterkilnFully({projectPath, base, QStringLiteral("-fo"), QStringLiteral("PlainText-fnt")},
                                 folder.path(), std::nullopt, fonts.environment());
    EXPECT_EQ(result.status, 0) << result.standardError.toStdString();
    return {result.standardOutput.mid(test::heading().size()), test::readBytes(base + QStringLiteral(".fnt")),
            QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGBA8888)};
}

TEST(TransparentTexelsExport, eachModeKeepsTheControlFileAndEveryAlpha)
{
    test::FixtureFonts fonts;
    QTemporaryDir folder;
    const Exported plain = exportWith(fonts, folder, QString());
    ASSERT_FALSE(plain.page.isNull());
    EXPECT_EQ(plain.printed, QByteArray());
    for (const QString& mode : {QStringLiteral("black"), QStringLiteral("bleed"), QStringLiteral("premultiplied")}) {
        SCOPED_TRACE(mode.toStdString());
        const Exported made = exportWith(fonts, folder, mode);
        EXPECT_EQ(made.printed, QByteArray());
        // The control file names its own page; past that name it is the plain one.
        EXPECT_EQ(QString::fromUtf8(made.control).replace(mode + QStringLiteral(".png"), QStringLiteral("plain.png")),
                  QString::fromUtf8(plain.control));
        ASSERT_EQ(made.page.size(), plain.page.size());
        int transparentBlack = 0, transparent = 0, colourAboveAlpha = 0;
        for (int y = 0; y < plain.page.height(); ++y) {
            const uchar* a = plain.page.constScanLine(y);
            const uchar* b = made.page.constScanLine(y);
            for (int x = 0; x < plain.page.width(); ++x) {
                const uchar* p = a + x * 4;
                const uchar* q = b + x * 4;
                ASSERT_EQ(q[3], p[3]) << x << "," << y;
                if (q[3] == 0) {
                    ++transparent;
                    transparentBlack += q[0] == 0 && q[1] == 0 && q[2] == 0;
                }
                colourAboveAlpha += std::max({q[0], q[1], q[2]}) > q[3];
            }
        }
        ASSERT_GT(transparent, 0);
        if (mode == QStringLiteral("black")) {
            EXPECT_EQ(made.page, plain.page);
        }
        if (mode == QStringLiteral("bleed")) {
            EXPECT_EQ(transparentBlack, 0);
        }
        if (mode == QStringLiteral("premultiplied")) {
            EXPECT_EQ(colourAboveAlpha, 0);
            EXPECT_EQ(transparentBlack, transparent);
        }
    }
}

TEST(TransparentTexelsExport, anUnknownModeIsWrittenAsBlackWithAWarning)
{
    test::FixtureFonts fonts;
    QTemporaryDir folder;
    const Exported plain = exportWith(fonts, folder, QString());
    const Exported made = exportWith(fonts, folder, QStringLiteral("straight"));
    EXPECT_EQ(made.printed,
              "WARNING: transparentTexels \"straight\" is not black, bleed or premultiplied; the page is written as black\n");
    EXPECT_EQ(made.page, plain.page);
}

} // namespace
} // namespace lk
