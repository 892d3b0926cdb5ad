// The parts whose cost the generator's design rests on, measured alone: the PNG writer at its
// level and at zlib's default (and Qt's own writer for comparison), the blur at growing radii,
// whose cost per pixel should not grow, and W2's kerning table read from each of the font's tables.

#include "BenchSupport.h"

#include "generator/GlyphGenerator.h"
#include "platform/GraphicsContext.h"
#include "platform/Image.h"
#include "platform/PngEncoder.h"

#include <QBuffer>
#include <QImageWriter>

namespace lk::bench {

namespace {

// W2's atlas: the whole repertoire at 32 points, laid out, not written.
const QImage& repertoireAtlas()
{
    static const QImage atlas = [] {
        GlyphGenerator generator(plainProject(kDejaVuSansFile, 32, fontRepertoire(kDejaVuSansFile), QString()));
        generator.updateGlyphCache();
        generator.generateGlyphs();
        generator.setTextureAtlasSizeToFit();
        generator.layoutTextureAtlas();
        return generator.generateTextureAtlasWithOutline(false);
    }();
    return atlas;
}

void reportPicture(benchmark::State& state, const QImage& picture, qsizetype bytes)
{
    state.counters["png_KB"] = double(bytes) / 1024.0;
    state.counters["MPixel_per_s"] = benchmark::Counter(double(picture.width()) * picture.height() / 1e6,
                                                         benchmark::Counter::kIsIterationInvariantRate);
}

// Arguments: compression level, workers.
void PngOfTheRepertoireAtlas(benchmark::State& state)
{
    const QImage& atlas = repertoireAtlas();
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = encodePng(atlas, int(state.range(0)), int(state.range(1))).size();
    reportPicture(state, atlas, bytes);
}

// Qt's own PNG writer at zlib's default level, which the atlas used to be written with.
void QtPngOfTheRepertoireAtlas(benchmark::State& state)
{
    const QImage& atlas = repertoireAtlas();
    qsizetype bytes = 0;
    for (auto _ : state) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        // Qt's handler reads the quality, mapping 0 to 100 onto zlib levels 9 to 0.
        writer.setQuality(34);
        writer.write(atlas);
        bytes = png.size();
    }
    reportPicture(state, atlas, bytes);
}

// A glyph-sized coverage bitmap blurred with sigma = radius / 2.
void BlurAtRadius(benchmark::State& state)
{
    GraphicsContext shapes(256, 256);
    BezierPath disc;
    disc.appendRect(Rect(64, 64, 128, 128));
    shapes.fillPath(disc);
    const QImage coverage = shapes.bitmap().convertToFormat(QImage::Format_Alpha8);
    const double sigma = double(state.range(0)) / 2;
    for (auto _ : state) {
        QImage blurred = coverage;
        gaussianBlur(blurred, sigma);
        benchmark::DoNotOptimize(blurred.constBits());
    }
    state.counters["MPixel_per_s"] =
        benchmark::Counter(256.0 * 256.0 / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Argument: 1 to read the kerning from GPOS. The repertoire's 5,370 glyphs of DejaVu Sans, whose
// kern table holds 2,727 pairs of the whole font and whose GPOS kerns these glyphs with class pairs.
void KerningTableOfTheRepertoire(benchmark::State& state)
{
    SettingsDictionary settings = plainProject(kDejaVuSansFile, 32, fontRepertoire(kDejaVuSansFile), QString());
    settings.setBoolValue(state.range(0) == 1, QStringLiteral("gposKerning"));
    GlyphGenerator generator(settings);
    for (auto _ : state)
        generator.loadKerningTable();
    state.counters["pairs"] = double(generator.kerningTable ? generator.kerningTable->size() : 0);
}

BENCHMARK(PngOfTheRepertoireAtlas)
    ->ArgNames({"level", "workers"})
    ->ArgsProduct({{1, Image::kDefaultPngCompression, 6}, {1, allCores()}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(QtPngOfTheRepertoireAtlas)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(KerningTableOfTheRepertoire)->ArgName("gpos")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BlurAtRadius)->ArgName("radius")->Arg(2)->Arg(6)->Arg(24)->Arg(96)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace lk::bench
