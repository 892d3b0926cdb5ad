// Distance-field runs: the settings a run refuses with one line, the room around each field, the
// channels the atlas holds per type, and the block the control files carry.

#include "GeneratorSettingsSupport.h"

#include "generator/GlyphGenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <set>
#include <gtest/gtest.h>

namespace lk {
namespace {

SettingsDictionary fieldProject(const QVariant& type, const QVariant& range, const QString& base)
{
    SettingsDictionary settings = test::projectSettings(test::fontFromFile(test::kDejaVuSansFile, 32));
    settings.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("AMo "));
    settings.setBoolValue(true, QStringLiteral("fill"));
    settings.setBoolValue(true, QStringLiteral("outline")); // ignored by a field
    settings.setFloatValue(3, QStringLiteral("outlineWidth"));
    settings.setBoolValue(true, QStringLiteral("autoSizeTextureAtlas"));
    settings.setBoolValue(true, QStringLiteral("exportKerningInfo"));
    settings.setValue(QStringLiteral("exportPath"), base);
    if (type.isValid())
        settings.setValue(QStringLiteral("distanceFieldType"), type);
    if (range.isValid())
        settings.setValue(QStringLiteral("distanceFieldRange"), range);
    return settings;
}

TEST(DistanceFieldGeneration, RefusesSettingsEnginesCannotUseWithOneLine)
{
    struct Case {
        const char* name;
        QVariant type;
        QVariant range;
    };
    const Case refused[] = {
        {"zero range", QStringLiteral("msdf"), QVariant::fromValue(qint64(0))},
        {"negative range", QStringLiteral("sdf"), QVariant::fromValue(qint64(-4))},
        {"fractional range", QStringLiteral("msdf"), QVariant::fromValue(4.5)},
        {"absurd range", QStringLiteral("mtsdf"), QVariant::fromValue(qint64(65))},
        {"range as text", QStringLiteral("psdf"), QStringLiteral("4")},
        {"unknown type", QStringLiteral("MSDF"), QVariant()},
        {"type as number", QVariant::fromValue(qint64(3)), QVariant()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(GlyphGenerator(fieldProject(c.type, c.range, QString())), GenerationRefusedError);
        const std::optional<QString> line =
            GlyphGenerator::distanceFieldSettingsProblem(fieldProject(c.type, c.range, QString()));
        ASSERT_TRUE(line);
        EXPECT_FALSE(line->contains(QLatin1Char('\n')));
    }
    // A whole real, the largest range, and a range beside plain glyphs are all fine.
    for (const QVariant& range : {QVariant::fromValue(4.0), QVariant::fromValue(qint64(64))})
        EXPECT_FALSE(GlyphGenerator::distanceFieldSettingsProblem(fieldProject(QStringLiteral("msdf"), range, QString())));
    EXPECT_FALSE(GlyphGenerator::distanceFieldSettingsProblem(
        fieldProject(QStringLiteral("none"), QVariant::fromValue(qint64(0)), QString())));
}

struct TypeCase {
    const char* type;
    bool rgbVaries;   // the colour channels hold distances
    bool alphaVaries; // the alpha channel holds a distance
};

TEST(DistanceFieldGeneration, AtlasHoldsEachTypesChannelsAndTheControlFilesSayWhich)
{
    const TypeCase cases[] = {
        {"sdf", false, true}, {"psdf", false, true}, {"msdf", true, false}, {"mtsdf", true, true}};
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        QTemporaryDir folder;
        const QString base = folder.filePath(QStringLiteral("font"));
        SettingsDictionary settings = fieldProject(QString::fromLatin1(c.type), QVariant::fromValue(qint64(6)), base);
        settings.setIntValue(1, QStringLiteral("exportType")); // XML
        GlyphGenerator generator(settings);
        generator.generateGlyphOutput();
        ASSERT_FALSE(generator.exportFailure);

        const QImage atlas = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGBA8888);
        ASSERT_FALSE(atlas.isNull());
        for (const auto& record : generator.glyphArray) {
            if (record->render.image.isNull())
                continue;
            // The field reaches at least half the range past the glyph on every side: its border
            // texels are as far outside as the field can say (checked below), and the bitmap is
            // the plain glyph's grown by the room on each side.
            const QImage& field = record->render.fieldImage;
            ASSERT_FALSE(field.isNull());
            EXPECT_GE(field.width(), record->box.metrics.width() + 2 * 3);
            std::set<int> reds, alphas;
            for (int y = 0; y < field.height(); ++y) {
                for (int x = 0; x < field.width(); ++x) {
                    const uchar* t = field.constScanLine(y) + 4 * x;
                    reds.insert(t[0]);
                    alphas.insert(t[3]);
                    if (x == 0 || y == 0 || x == field.width() - 1 || y == field.height() - 1) {
                        EXPECT_EQ(c.rgbVaries ? t[0] : t[3], 0) << "border texel " << x << "," << y;
                    }
                }
            }
            EXPECT_EQ(reds.size() > 2, c.rgbVaries);
            EXPECT_EQ(alphas.size() > 2, c.alphaVaries);
            // Single-channel fields keep white colour, so premultiplying puts the distance in all four.
            if (!c.rgbVaries) {
                EXPECT_EQ(reds, std::set<int>{255});
            }
            // The atlas holds the field texel for texel.
            const int top = int(std::lround(generator.textureAtlasSize.height - record->placement.frame.maxY()));
            const int left = int(std::lround(record->placement.frame.x()));
            EXPECT_EQ(atlas.copy(left, top, field.width(), field.height()), field);
        }

        QFile xml(base + QStringLiteral(".fnt"));
        ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
        EXPECT_TRUE(xml.readAll().contains(
            QStringLiteral("<distanceField fieldType=\"%1\" distanceRange=\"6\"/>").arg(QLatin1String(c.type)).toUtf8()));
    }
}

TEST(DistanceFieldGeneration, PlainGlyphsWriteNoFieldBlock)
{
    QTemporaryDir folder;
    const QString base = folder.filePath(QStringLiteral("font"));
    for (int type : {0, 1, 11}) {
        SettingsDictionary settings = fieldProject(QStringLiteral("none"), QVariant(), base);
        settings.setIntValue(type, QStringLiteral("exportType"));
        GlyphGenerator generator(settings);
        generator.generateGlyphOutput();
        const QString extension = type == 11 ? QStringLiteral(".json") : QStringLiteral(".fnt");
        QFile file(base + extension);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("distanceField")) << type;
    }
}

} // namespace
} // namespace lk
