// Whole runs from a small project to files on disk: which files each export type writes,
// the per-glyph folders, and the failures that stop or do not stop the export.

#include "AtlasTestSupport.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <set>
#include <string>

namespace lk {
namespace {

// "A", "B" and a space, auto-sized, with the outline picture.
SettingsDictionary letterProject(int exportType, const QString& basePath)
{
    SettingsDictionary settings = test::minimalProject(24);
    // The space is laid out but has no picture of its own. That is why the per-glyph folders in
    // the table below hold 65 and 66 and no file for character 32.
    settings.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("AB "));
    settings.setBoolValue(true, QStringLiteral("fill"));
    settings.setBoolValue(true, QStringLiteral("textureAntiAliasing"));
    settings.setBoolValue(true, QStringLiteral("autoSizeTextureAtlas"));
    settings.setIntValue(1, QStringLiteral("textureAtlasSpacing"));
    settings.setBoolValue(true, QStringLiteral("pngOutline"));
    settings.setBoolValue(true, QStringLiteral("exportKerningInfo"));
    settings.setIntValue(exportType, QStringLiteral("exportType"));
    // The path carries no extension. Each file name is this base plus an ending, such as ".fnt",
    // "@2x.skf" or "-outline.png".
    settings.setValue(QStringLiteral("exportPath"), basePath);
    return settings;
}

void runExport(const SettingsDictionary& settings)
{
    // Every run gets a new generator, so two runs into one folder share nothing but the files on
    // disk.
    GlyphGenerator generator(settings);
    generator.generateGlyphOutput();
}

std::set<std::string> filesIn(const QString& folder)
{
    std::set<std::string> names;
    // QDir::System makes the listing include a link whose target does not exist, which the test
    // with the dangling "B.atlas" link relies on. Hidden files are listed too, so a leftover whose
    // name starts with a dot would show up as an extra name.
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.insert(QDir(folder).relativeFilePath(it.next()).toStdString());
    return names;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // A file that is missing or cannot be opened reads as empty, so two missing files would
    // compare equal. Compare the file names first where that matters, as RunsAreByteIdentical
    // does.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TypeCase {
    int type;
    std::set<std::string> files;
};

// Types 6 to 9 write one picture per glyph, named by the decimal character code: 65 is A. Their
// size suffix goes on the control file and on the glyph pictures, but not on the folder or the
// outline picture, so these types share both when they export to the same base.
const std::vector<TypeCase> kTypeCases = {
    {0, {"B.fnt", "B.png", "B-outline.png"}},
    {1, {"B.fnt", "B.png", "B-outline.png"}},
    {2, {"B.txt", "B.png", "B-outline.png"}},
    {3, {"B.lua", "B.png", "B-outline.png"}},
    {4, {"B.fnt", "B.png", "B-outline.png"}},
    {5, {"B.xml", "B.png", "B-outline.png"}},
    {6, {"B.skf", "B.atlas/65.png", "B.atlas/66.png", "B-outline.png"}},
    {7, {"B@2x.skf", "B.atlas/65@2x.png", "B.atlas/66@2x.png", "B-outline.png"}},
    {8, {"B@2x~iphone.skf", "B.atlas/65@2x~iphone.png", "B.atlas/66@2x~iphone.png", "B-outline.png"}},
    {9, {"B@2x~ipad.skf", "B.atlas/65@2x~ipad.png", "B.atlas/66@2x~ipad.png", "B-outline.png"}},
    {10, {"B.txt", "B.png", "B-outline.png"}},
    {11, {"B.json", "B.png", "B-outline.png"}},
    // Unknown types write no control file, but still the pictures.
    {12, {"B.png", "B-outline.png"}},
    {-1, {"B.png", "B-outline.png"}},
};

TEST(ExportDriver, EachTypeWritesItsFiles)
{
    for (const TypeCase& c : kTypeCases) {
        // Types 0, 1 and 4 all write B.fnt, so each type needs an empty folder; in a shared one, a
        // file left by an earlier type could stand in for one that was never written.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString base = dir.filePath(QStringLiteral("B"));
        runExport(letterProject(c.type, base));
        EXPECT_EQ(filesIn(dir.path()), c.files) << "type " << c.type;
    }
}

TEST(ExportDriver, PicturesMatchTheLayout)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("B"));
    GlyphGenerator generator(letterProject(0, base));
    generator.generateGlyphOutput();
    EXPECT_EQ(generator.exportPath, base);

    const Image atlas = Image::fromFile(base + QStringLiteral(".png"));
    ASSERT_FALSE(atlas.isNull());
    // The layout keeps its size as floating-point numbers while a picture has whole pixels, so the
    // fraction is cut before comparing.
    EXPECT_EQ(atlas.pixelWidth(), int(generator.textureAtlasSize.width));
    EXPECT_EQ(atlas.pixelHeight(), int(generator.textureAtlasSize.height));
    EXPECT_EQ(Image::fromFile(base + QStringLiteral("-outline.png")).pixels().size(), atlas.pixels().size());
    // The control file names the atlas by its file name only.
    EXPECT_TRUE(bytesOf(base + QStringLiteral(".fnt")).contains("file=\"B.png\""));
}

TEST(ExportDriver, GlyphPicturesAreTheGlyphImages)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("B"));
    GlyphGenerator generator(letterProject(7, base));
    generator.generateGlyphOutput();
    for (const auto& record : generator.glyphArray) {
        // The space has no image and so no file. Without this skip the assertion below would stop
        // the test at it.
        if (record->render.image.isNull())
            continue;
        const Image picture =
            Image::fromFile(base + QStringLiteral(".atlas/%1@2x.png").arg(record->source.charID));
        ASSERT_FALSE(picture.isNull()) << uint(record->source.charID);
        EXPECT_EQ(picture.pixels(), record->render.image.pixels()) << uint(record->source.charID);
    }
}

TEST(ExportDriver, NonRetinaAndRetinaShareOneFolder)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("B"));
    runExport(letterProject(6, base));
    // The second run adds to the folder instead of replacing it. Each run writes four files, and
    // the outline picture has the same name in both, which leaves seven.
    runExport(letterProject(7, base));
    EXPECT_EQ(filesIn(dir.path()),
              (std::set<std::string>{"B.skf", "B@2x.skf", "B.atlas/65.png", "B.atlas/66.png", "B.atlas/65@2x.png",
                                     "B.atlas/66@2x.png", "B-outline.png"}));
}

// A failure anywhere in the set keeps every file of the export out, the control file included.
TEST(ExportDriver, PlainFileInPlaceOfTheFolderKeepsTheWholeExportOut)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("B"));
    ASSERT_TRUE(writeFile(base + QStringLiteral(".atlas"), "not a folder"));
    // The log is captured to show that it stays empty: this failure is told through exportFailure
    // alone, unlike a folder that cannot be created, which is also logged.
    testing::internal::CaptureStderr();
    GlyphGenerator generator(letterProject(6, base));
    generator.generateGlyphOutput();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The glyph pictures are written side by side; the failure told is the first in code order.
    EXPECT_EQ(generator.exportFailure.value_or(QString()).toStdString(),
              "Could not write '" + base.toStdString() + ".atlas/65.png': Not a directory");
    // The blocking file is all that is left. Neither B.skf nor the outline picture appears,
    // although their own paths were free.
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"B.atlas"}));
    EXPECT_EQ(bytesOf(base + QStringLiteral(".atlas")), QByteArray("not a folder"));
}

TEST(ExportDriver, FailedFolderCreationIsLoggedAndEndsTheExport)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("B"));
    const QString folder = base + QStringLiteral(".atlas");
    // A link to nowhere: nothing exists there, yet no folder can be made in its place.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere/target")), folder));
    testing::internal::CaptureStderr();
    GlyphGenerator generator(letterProject(6, base));
    generator.generateGlyphOutput();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged, "Failed to create folder " + folder.toStdString() + "\n");
    // The failure names the folder and not a glyph picture, because the run ends before any
    // picture is tried. The reason is "File exists" since creating a folder fails on the link
    // itself, even though its target is missing.
    EXPECT_EQ(generator.exportFailure.value_or(QString()).toStdString(),
              "Could not write '" + folder.toStdString() + "': File exists");
    // Neither the control file nor the outline picture is written.
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"B.atlas"}));
}

TEST(ExportDriver, MissingDestinationWritesNothingAndSaysWhy)
{
    QTemporaryDir dir;
    // The parent folder "missing" is not there and the export does not create it. The control file
    // is the one named in the failure, ahead of the atlas picture.
    const QString base = dir.filePath(QStringLiteral("missing/B"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    GlyphGenerator generator(letterProject(0, base));
    generator.generateGlyphOutput();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(generator.exportFailure.value_or(QString()).toStdString(),
              "Could not write '" + base.toStdString() + ".fnt': No such file or directory");
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST(ExportDriver, RunsAreByteIdentical)
{
    for (int type : {0, 4, 6}) {
        QTemporaryDir first;
        QTemporaryDir second;
        // The two runs write to different folders under the same base name, so the bytes can only
        // agree if the folder's path does not get into any file.
        runExport(letterProject(type, first.filePath(QStringLiteral("B"))));
        runExport(letterProject(type, second.filePath(QStringLiteral("B"))));
        const std::set<std::string> files = filesIn(first.path());
        ASSERT_EQ(files, filesIn(second.path()));
        for (const std::string& name : files) {
            const QString relative = QString::fromStdString(name);
            EXPECT_EQ(bytesOf(first.filePath(relative)), bytesOf(second.filePath(relative))) << name;
        }
    }
}

// At half size a 20 x 30 picture takes a 10 x 15 place in the atlas; its own file has that size
// too, the whole picture scaled down.
TEST(ExportDriver, ManualPictureFileHasItsAtlasSize)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("B"));
    SettingsDictionary settings = letterProject(6, base);
    // A glyph's own settings are stored under the character itself in glyphMetrics. Both keys are
    // needed here: the flag, and the picture it refers to.
    QVariantMap entry;
    entry.insert(QStringLiteral("manualImage"), true);
    entry.insert(QStringLiteral("image"), QVariant::fromValue(test::solidImage(20, 30, QColor(255, 128, 0))));
    QVariantMap metrics;
    metrics.insert(QStringLiteral("A"), entry);
    settings.setValue(QStringLiteral("glyphMetrics"), metrics);
    settings.setFloatValue(0.5f, QStringLiteral("relativeFontSize"));
    runExport(settings);

    const Image picture = Image::fromFile(base + QStringLiteral(".atlas/65.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixels().size(), QSize(10, 15));
    // Every pixel is checked up to the edges. The source is one opaque colour, so a scaled border
    // mixed with transparent surroundings, or an uncovered row or column, would show as a
    // different value.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(picture.pixels().pixel(x, y), qRgba(255, 128, 0, 255)) << x << "," << y;
}

} // namespace
} // namespace lk
