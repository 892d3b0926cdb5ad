// The last stage of a run: the control file of the export type, the atlas PNG
// (or a folder of one PNG per glyph for the SpriteKit-style types) and the
// outline PNG. Every output name is the base path with something appended.

#include "export/ExportRecord.h"
#include "export/QMBMFontExportAGK.h"
#include "export/QMBMFontExportBinary.h"
#include "export/QMBMFontExportLUA.h"
#include "export/QMBMFontExportText.h"
#include "export/QMBMFontExportXML.h"
#include "generator/ExportOutputs.h"
#include "generator/GlyphGenerator.h"
#include "generator/GlyphOrder.h"
#include "platform/DiagnosticLog.h"
#include "platform/Files.h"
#include "platform/GraphicsContext.h"
#include "platform/Rounding.h"
#include "platform/WorkerPool.h"
#include "project/ExportTypes.h"

#include <algorithm>
#include <future>

namespace lk {

namespace {

void writeControlFile(const ExportRecord& record, int type)
{
    static constexpr char kBMFontMagic[3] = {'B', 'M', 'F'};
    static constexpr char kSpriteKitMagic[3] = {'Q', 'M', 'B'};
    const QString extension = fileExtensionForExportType(type);
    // A control file that cannot be written does not stop the pictures; the caller decides about
    // existing files before the run, and nothing here reports.
    switch (type) {
    case 0:
    case 2:
        QMBMFontExportText::exportWithAttributes(record, extension);
        break;
    case 1:
    case 5:
        QMBMFontExportXML::exportWithAttributes(record, extension);
        break;
    case 3:
        QMBMFontExportLUA::exportWithAttributes(record, extension);
        break;
    case 4:
        QMBMFontExportBinary::exportWithAttributes(record, kBMFontMagic, 3, extension);
        break;
    case 6:
    case 7:
    case 8:
    case 9:
        QMBMFontExportBinary::exportWithAttributes(record, kSpriteKitMagic, 1, extension);
        break;
    case 10:
        QMBMFontExportAGK::exportWithAttributes(record, extension);
        break;
    default:
        break;
    }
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
    if (!record.manualImage)
        return record.image.pngData();
    const Size frameSize = record.frame.size;
    GraphicsContext context(picturePixels(frameSize.width), picturePixels(frameSize.height), frameSize);
    context.drawImage(record.image, Rect(Point{0, 0}, frameSize), record.glyphImageBounds);
    return context.image().pngData();
}

// One picture per glyph in the folder B.atlas, named after the character code. False when the
// folder could not be made.
bool writeGlyphPictures(const std::vector<GlyphImageView*>& glyphs, const QString& folder, int type)
{
    // A plain file already at the folder's place is left alone; the picture writes then fail.
    if (!fileExists(folder) && !createFolderWithParents(folder)) {
        logDiagnostic(QStringLiteral("Failed to create folder %1").arg(folder));
        return false;
    }
    const QString nameSuffix = resolutionSuffix(type) + QStringLiteral(".png");
    // Every picture is its own file, so they are compressed and written side by side.
    forEachIndexInParallel(qsizetype(glyphs.size()), workerThreadCount(), [&](qsizetype i) {
        const GlyphImageView& glyph = *glyphs[size_t(i)];
        // Spaces have nothing to show and get no file.
        if (glyph.image.isNull())
            return;
        const QString path = folder + QLatin1Char('/') + QString::number(glyph.charID) + nameSuffix;
        writeFileAtomically(path, glyphPictureData(glyph));
    });
    return true;
}

QByteArray atlasPngData(const GlyphGenerator& generator, bool outline)
{
    return Image(generator.generateTextureAtlasWithOutline(outline)).pngData();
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
    const std::optional<QString> controlFileName = controlFilePath(basePath, exportType);
    exportPath = basePath;
    const QString outlinePath = outlinePicturePath(basePath);

    if (isSpriteKitExportType(exportType)) {
        const ExportRecord record = buildExportRecord(basePath, controlFileName);
        writeControlFile(record, exportType);
        if (!writeGlyphPictures(glyphsByCharacterCode(glyphArray), glyphPictureFolderPath(basePath), exportType))
            return;
        if (pngOutline)
            writeFileAtomically(outlinePath, atlasPngData(*this, true));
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
    const ExportRecord record = buildExportRecord(basePath, controlFileName);
    writeControlFile(record, exportType);

    // Atomic like the control file: a failed write must not leave a cut-short picture in place
    // of a good one.
    const AtlasPictures made = pictures.get();
    writeFileAtomically(atlasPicturePath(basePath), made.atlas);
    if (pngOutline)
        writeFileAtomically(outlinePath, made.outline);
}

} // namespace lk
