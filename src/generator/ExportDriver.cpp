// The last stage of a run: the control file of the export type, the atlas PNG
// (or a folder of one PNG per glyph for the SpriteKit-style types) and the
// outline PNG. Every output name is the base path with something appended.

#include "export/ExportRecord.h"
#include "export/QMBMFontExportAGK.h"
#include "export/QMBMFontExportBinary.h"
#include "export/QMBMFontExportJSON.h"
#include "export/QMBMFontExportLUA.h"
#include "export/QMBMFontExportText.h"
#include "export/QMBMFontExportXML.h"
#include "generator/EnginePresetChecks.h"
#include "generator/ExportOutputs.h"
#include "generator/GlyphGenerator.h"
#include "generator/GlyphOrder.h"
#include "generator/StandardOutput.h"
#include "generator/TransparentTexels.h"
#include "platform/DiagnosticLog.h"
#include "platform/FileSet.h"
#include "platform/Files.h"
#include "platform/GraphicsContext.h"
#include "platform/PngEncoder.h"
#include "platform/Rounding.h"
#include "platform/WorkerPool.h"
#include "project/EnginePreset.h"
#include "project/ExportTypes.h"
#include "project/OutputBaseName.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <future>

namespace lk {

namespace {

std::optional<ExportError> writeControlFile(const ExportRecord& record, int type)
{
    static constexpr char kBMFontMagic[3] = {'B', 'M', 'F'};
    static constexpr char kSpriteKitMagic[3] = {'Q', 'M', 'B'};
    const QString extension = fileExtensionForExportType(type);
    switch (type) {
    case 0:
    case 2:
        return QMBMFontExportText::exportWithAttributes(record, extension);
    case 1:
    case 5:
        return QMBMFontExportXML::exportWithAttributes(record, extension);
    case 3:
        return QMBMFontExportLUA::exportWithAttributes(record, extension);
    case 4:
        return QMBMFontExportBinary::exportWithAttributes(record, kBMFontMagic, 3, extension);
    case 6:
    case 7:
    case 8:
    case 9:
        return QMBMFontExportBinary::exportWithAttributes(record, kSpriteKitMagic, 1, extension);
    case 10:
        return QMBMFontExportAGK::exportWithAttributes(record, extension);
    case 11:
        return QMBMFontExportJSON::exportWithAttributes(record, extension);
    default:
        return std::nullopt;
    }
}

// The AGK rectangle list is read into 16-bit character codes; every other layout states a code
// point whole (the binary layouts, the SpriteKit-style one included, in 32-bit fields).
constexpr int kAgkExportType = 10;

// Glyphs whose code the type's layout cannot hold are left out, with one line saying how many;
// the rest are written.
void leaveOutCodesTheLayoutCannotHold(ExportRecord& record, int type)
{
    if (type != kAgkExportType)
        return;
    const auto left = std::erase_if(record.exportGlyphs, [](const ExportGlyphEntry& g) { return g.charId > 0xFFFF; });
    if (left == 0)
        return;
    record.count = int(record.exportGlyphs.size());
    const QString characters = left == 1 ? QStringLiteral("1 character") : QStringLiteral("%1 characters").arg(left);
    printToStandardOutput(QStringLiteral("WARNING: %1 above U+FFFF left out of the AGK file: its layout holds "
                                         "16-bit character codes\n")
                              .arg(characters));
}

// A distance field's page keeps its own colours, whatever the setting says.
TransparentTexels pageTexels(const GlyphGenerator& generator)
{
    if (generator.renderAttributes.distanceFieldType != DistanceFieldType::None)
        return TransparentTexels::Black;
    return transparentTexelsNamed(generator.transparentTexels).value_or(TransparentTexels::Black);
}

// The preset's channel fields, then one warning per thing its engine cannot read. An unknown
// preset exports as generic BMFont and says so.
QStringList applyEnginePreset(const QString& name, ExportRecord& record, int type, TransparentTexels texels)
{
    QStringList warnings;
    if (!name.isEmpty()) {
        if (const EnginePreset* preset = enginePresetNamed(name)) {
            applyEnginePresetChannels(*preset, record);
            warnings = enginePresetProblems(*preset, record, type, texels);
        } else {
            warnings.append(QStringLiteral("Unknown engine preset \"%1\": exported as generic BMFont").arg(name));
        }
    }
    for (const QString& warning : warnings)
        printToStandardOutput(QStringLiteral("WARNING: %1\n").arg(warning));
    return warnings;
}

// Whole pixels for one side of a scaled picture: at least one, never more than an atlas side.
int picturePixels(double side)
{
    return std::max(1, truncateToInt32(roundHalfAwayFromZeroF(std::min(side, 8192.0))));
}

// A user's picture keeps its own pixels; at another generation size it is scaled into the frame
// the atlas gives it, so that the file matches the size the control file states.
QByteArray glyphPictureData(const GlyphImageView& record)
{
    if (!record.render.fieldImage.isNull())
        return encodePng(record.render.fieldImage, Image::kDefaultPngCompression, workerThreadCount());
    if (!record.adjustments.manualImage)
        return record.render.image.pngData();
    const Size frameSize = record.placement.frame.size;
    GraphicsContext context(picturePixels(frameSize.width), picturePixels(frameSize.height), frameSize);
    context.drawImage(record.render.image, Rect(Point{0, 0}, frameSize), record.placement.glyphImageBounds);
    return context.image().pngData();
}

// Why a folder could not be made, in the system's words.
QString folderCreationFailure(const QString& folder)
{
    if (fileExists(folder))
        return QString::fromLocal8Bit(std::strerror(ENOTDIR));
    // The folder creation above gives no reason; a second attempt at the last step finds it.
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

// One picture per glyph in the folder B.atlas, named after the character code, joining the
// export's files. False when the folder could not be made.
bool addGlyphPictures(FileSet& files, const std::vector<GlyphImageView*>& glyphs, const QString& folder, int type)
{
    // A plain file already at the folder's place is left alone; the pictures then fail to join.
    if (!fileExists(folder) && !createFolderWithParents(folder)) {
        logDiagnostic(QStringLiteral("Failed to create folder %1").arg(folder));
        return false;
    }
    const QString nameSuffix = resolutionSuffix(type) + QStringLiteral(".png");
    // Every picture is its own file, so they are compressed and written side by side.
    forEachIndexInParallel(qsizetype(glyphs.size()), workerThreadCount(), [&](qsizetype i) {
        const GlyphImageView& glyph = *glyphs[size_t(i)];
        // Spaces have nothing to show and get no file.
        if (glyph.render.image.isNull())
            return;
        const QString path = folder + QLatin1Char('/') + QString::number(glyph.source.charID) + nameSuffix;
        files.addSideBySide(path, glyphPictureData(glyph), i);
    });
    return true;
}

QByteArray atlasPngData(const GlyphGenerator& generator, bool outline)
{
    // A distance field's page is straight already, its colour kept where its alpha is low; the
    // outline picture shows the page as drawn.
    QImage page = generator.generateTextureAtlasWithOutline(outline);
    if (!outline && generator.renderAttributes.distanceFieldType == DistanceFieldType::None)
        page = pageWithTransparentTexels(page, pageTexels(generator));
    return encodePng(page, Image::kDefaultPngCompression, workerThreadCount());
}

struct AtlasPictures {
    QByteArray atlas;
    QByteArray outline;
};

AtlasPictures atlasPictures(const GlyphGenerator& generator)
{
    AtlasPictures made;
    made.atlas = atlasPngData(generator, false);
    if (generator.pngOutline)
        made.outline = atlasPngData(generator, true);
    return made;
}

} // namespace

void GlyphGenerator::exportWithFileName(const QString& basePath)
{
    generateExportWithFileName(basePath);
}

void GlyphGenerator::generateExportWithFileName(const QString& basePath)
{
    exportFailure.reset();
    exportWarnings.clear();
    if (const std::optional<QString> refusal = outputBaseRefusal(basePath)) {
        exportFailure = *refusal;
        return;
    }
    const std::optional<QString> controlFileName = controlFilePath(basePath, exportType);
    exportPath = basePath;
    const QString outlinePath = outlinePicturePath(basePath);
    // Everything this export writes goes to temporary files first and replaces the earlier files
    // only when all are complete, so that a control file never stands beside pictures of another run.
    FileSet files(deletingLastPathComponent(basePath));
    // The writer's own refusal (a character its format cannot hold) also keeps the earlier set.
    const auto stageControlFile = [&](ExportRecord record) {
        leaveOutCodesTheLayoutCannotHold(record, exportType);
        exportWarnings = applyEnginePreset(enginePreset, record, exportType, pageTexels(*this));
        record.files = &files;
        if (const std::optional<ExportError> error = writeControlFile(record, exportType); error && !files.failure())
            exportFailure = FileWriteFailure{*controlFileName, error->description}.line();
    };
    const auto finish = [&] {
        if (!exportFailure && !files.commit())
            exportFailure = files.failure()->line();
    };

    if (isSpriteKitExportType(exportType)) {
        stageControlFile(buildExportRecord(basePath, controlFileName));
        const QString folder = glyphPictureFolderPath(basePath);
        const bool folderExisted = fileExists(folder);
        if (!addGlyphPictures(files, glyphsByCharacterCode(glyphArray), folder, exportType)) {
            // The first failure is the one to tell; a control file that failed came first.
            if (!exportFailure)
                exportFailure = files.failure() ? files.failure()->line()
                                                : FileWriteFailure{folder, folderCreationFailure(folder)}.line();
            if (!folderExisted)
                QDir().rmdir(folder);
            return;
        }
        if (pngOutline)
            files.add(outlinePath, atlasPngData(*this, true));
        finish();
        // A folder made for this export and left empty by its failure goes with it.
        if (exportFailure && !folderExisted)
            QDir().rmdir(folder);
        return;
    }

    // The atlas pictures follow from the layout alone, so they are composed and compressed on a
    // thread of their own while the record is built and the control file written. Building the
    // record changes nothing the pictures read: only the advances of glyphs that had none. One
    // worker means one thread at a time: the pictures then follow the control file, made on one
    // pool thread, where the painter keeps its fills to itself.
    const bool oneWorker = workerThreadCount() == 1;
    std::future<AtlasPictures> pictures =
        std::async(oneWorker ? std::launch::deferred : std::launch::async, [this, oneWorker] {
            AtlasPictures made;
            if (oneWorker)
                forEachIndexInParallel(1, 1, [&](qsizetype) { made = atlasPictures(*this); });
            else
                made = atlasPictures(*this);
            return made;
        });
    stageControlFile(buildExportRecord(basePath, controlFileName));

    const AtlasPictures made = pictures.get();
    files.add(atlasPicturePath(basePath), made.atlas);
    if (pngOutline)
        files.add(outlinePath, made.outline);
    finish();
}

} // namespace lk
