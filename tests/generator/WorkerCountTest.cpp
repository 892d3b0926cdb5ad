// The number of workers changes how fast a set is rendered and its pictures compressed, never a
// byte of what is written: one worker and eight write the same files.

#include "generator/GeneratorSettingsSupport.h"

#include "generator/GlyphGenerator.h"
#include "platform/Gradient.h"
#include "platform/WorkerPool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace lk {
namespace {

// Sets LETTERKILN_THREADS for its lifetime and puts back what was there.
class WorkerThreadsSetting {
public:
    explicit WorkerThreadsSetting(int workers)
        : m_previous(qEnvironmentVariableIsSet(kWorkerThreadsVariable)
                         ? std::optional<QByteArray>(qgetenv(kWorkerThreadsVariable))
                         : std::nullopt)
    {
        qputenv(kWorkerThreadsVariable, QByteArray::number(workers));
    }
    ~WorkerThreadsSetting()
    {
        if (m_previous)
            qputenv(kWorkerThreadsVariable, *m_previous);
        else
            qunsetenv(kWorkerThreadsVariable);
    }
    WorkerThreadsSetting(const WorkerThreadsSetting&) = delete;
    WorkerThreadsSetting& operator=(const WorkerThreadsSetting&) = delete;

private:
    std::optional<QByteArray> m_previous;
};

// Every character of the Basic Multilingual Plane the font has a glyph for.
QString repertoireOf(const Font& font)
{
    QString characters;
    for (char32_t code = 1; code <= 0xFFFF; ++code) {
        const char16_t unit = char16_t(code);
        if (!QChar::isSurrogate(unit) && font.glyphIndexForCharacter(unit) != 0)
            characters += QChar(unit);
    }
    return characters;
}

QString printableAscii()
{
    QString characters;
    for (char16_t unit = 0x20; unit <= 0x7E; ++unit)
        characters += QChar(unit);
    return characters;
}

QVariant gradient(Color from, Color to)
{
    return QVariant::fromValue(Gradient({{0.0, from}, {1.0, to}}));
}

// Gradient fill, outside gradient outline, drop shadow and inner shadow: every kind of layer and
// blur the renderer has.
void addEffects(SettingsDictionary& settings)
{
    settings.setIntValue(1, QStringLiteral("fillType"));
    settings.setValue(QStringLiteral("fillGradient"), gradient(Color{1, 1, 1, 1}, Color{0.7, 0.8, 0.95, 1}));
    settings.setBoolValue(true, QStringLiteral("outline"));
    settings.setIntValue(2, QStringLiteral("outlineStyle"));
    settings.setIntValue(1, QStringLiteral("outlineFillType"));
    settings.setDoubleValue(3, QStringLiteral("outlineWidth"));
    settings.setValue(QStringLiteral("outlineGradient"), gradient(Color{0.2, 0.3, 0.4, 1}, Color{0, 0, 0.1, 1}));
    settings.setBoolValue(true, QStringLiteral("shadow"));
    settings.setDoubleValue(6, QStringLiteral("shadowBlurRadius"));
    settings.setDoubleValue(3, QStringLiteral("shadowOffsetX"));
    settings.setDoubleValue(-3, QStringLiteral("shadowOffsetY"));
    settings.setBoolValue(true, QStringLiteral("innerShadow"));
    settings.setDoubleValue(3, QStringLiteral("innerShadowBlurRadius"));
    settings.setDoubleValue(1, QStringLiteral("innerShadowOffsetX"));
    settings.setDoubleValue(-1, QStringLiteral("innerShadowOffsetY"));
    settings.setValue(QStringLiteral("innerShadowColor"), QVariant::fromValue(Color{0, 0, 0, 0.5}));
}

struct OutputCase {
    const char* name;
    bool wholeRepertoire; // else printable ASCII
    int pointSize;
    bool effects;
    int exportType;
    bool outlinePicture;
};

SettingsDictionary projectFor(const OutputCase& c, const QString& basePath)
{
    const Font font = test::fontFromFile(test::kDejaVuSansFile, c.pointSize);
    SettingsDictionary settings = test::projectSettings(font);
    settings.setValue(QStringLiteral("includedGlyphs"), c.wholeRepertoire ? repertoireOf(font) : printableAscii());
    settings.setBoolValue(true, QStringLiteral("fill"));
    settings.setBoolValue(true, QStringLiteral("textureAntiAliasing"));
    settings.setIntValue(1, QStringLiteral("glyphPadding"));
    settings.setIntValue(2, QStringLiteral("textureAtlasSpacing"));
    settings.setBoolValue(true, QStringLiteral("autoSizeTextureAtlas"));
    settings.setBoolValue(true, QStringLiteral("exportKerningInfo"));
    settings.setIntValue(c.exportType, QStringLiteral("exportType"));
    settings.setBoolValue(c.outlinePicture, QStringLiteral("pngOutline"));
    settings.setValue(QStringLiteral("exportPath"), basePath);
    if (c.effects)
        addEffects(settings);
    return settings;
}

// Every file under the folder by its relative path, with its bytes.
std::map<std::string, QByteArray> filesIn(const QString& folder)
{
    std::map<std::string, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files[QDir(folder).relativeFilePath(path).toStdString()] = file.readAll();
    }
    return files;
}

std::map<std::string, QByteArray> writtenWith(int workers, const OutputCase& c, const QString& folder)
{
    const WorkerThreadsSetting setting(workers);
    GlyphGenerator generator(projectFor(c, folder + QStringLiteral("/font")));
    generator.generateGlyphOutput();
    return filesIn(folder);
}

void PrintTo(const OutputCase& c, std::ostream* os)
{
    *os << c.name;
}

class WorkerCountTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(WorkerCountTest, OneWorkerAndEightWriteTheSameBytes)
{
    QTemporaryDir one, eight;
    ASSERT_TRUE(one.isValid() && eight.isValid());
    const std::map<std::string, QByteArray> alone = writtenWith(1, GetParam(), one.path());
    const std::map<std::string, QByteArray> shared = writtenWith(8, GetParam(), eight.path());

    ASSERT_FALSE(alone.empty());
    ASSERT_EQ(alone.size(), shared.size());
    for (const auto& [name, bytes] : alone) {
        const auto other = shared.find(name);
        ASSERT_NE(other, shared.end()) << name;
        EXPECT_FALSE(bytes.isEmpty()) << name;
        EXPECT_TRUE(bytes == other->second) << name << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, WorkerCountTest,
    ::testing::Values(
        // Every character DejaVu Sans draws, into one atlas, with kerning: thousands of glyphs and
        // a picture of many compressed bands.
        OutputCase{"WholeRepertoireBinaryFnt", true, 32, false, 4, false},
        // Every effect, one picture per glyph and the outline picture.
        OutputCase{"StyledAsciiPerGlyphPictures", false, 32, true, 7, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lk
