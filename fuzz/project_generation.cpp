// A project file's settings drive the whole pipeline: sizes, paddings, outline widths, shadow
// offsets and blurs, gradients and pictures all come from outside. A project that reads must
// generate its glyphs, lay them out and compose the atlas without a crash and without
// allocating without bound, whatever numbers it holds. Only the first few included glyphs are
// generated, so that one input stays quick; nothing is written to disk.

#include "generator/GlyphGenerator.h"
#include "project/ProjectFile.h"

#include <QByteArray>
#include <cstdint>

namespace {

constexpr size_t kMaxGlyphsGenerated = 6;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    lk::ProjectReadResult read = lk::readProjectData(bytes, QStringLiteral("fuzz"));
    if (!read.settings)
        return 0;
    // The command line never lets the project's own report or outline flags apply.
    read.settings->setBoolValue(false, QStringLiteral("verbose"));
    read.settings->setBoolValue(false, QStringLiteral("pngOutline"));
    try {
        lk::GlyphGenerator generator(*read.settings);
        if (generator.includedGlyphsArray.size() > kMaxGlyphsGenerated)
            generator.includedGlyphsArray.resize(kMaxGlyphsGenerated);
        generator.updateGlyphCache();
        generator.generateGlyphs();
        generator.layoutTextureAtlas();
        (void)generator.generateTextureAtlasWithOutline(false);
    } catch (const lk::GenerationRefusedError&) {
        // The font is missing or the project asks for more than a run may allocate: the run ends here.
    }
    return 0;
}
