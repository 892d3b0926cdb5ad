// Glyph records read side by side, each worker through faces of its own, against the same
// records read one after another through their shared fonts.

#include "platform/FontService.h"
#include "render/GlyphInfoReading.h"

#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>

namespace lk {
namespace {

Font fontFromFile(const QString& path, double pointSize)
{
    const QList<Font> fonts = FontService::fontsFromFile(path, pointSize);
    return fonts.isEmpty() ? Font() : fonts.first();
}

// Every glyph of two faces at two sizes, interleaved, as a set with substitute glyphs mixes them.
std::vector<std::unique_ptr<GlyphImageView>> mixedRecords()
{
    const Font fonts[] = {fontFromFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 32),
                          fontFromFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"), 20)};
    std::vector<std::unique_ptr<GlyphImageView>> records;
    for (int glyph = 0; glyph < 1500; ++glyph) {
        for (const Font& font : fonts)
            records.push_back(std::make_unique<GlyphImageView>(quint16(glyph), quint16(glyph), QString(),
                                                               font.withSize(font.pointSize() + glyph % 2)));
    }
    return records;
}

TEST(GlyphInfoReading, RecordsReadOnWorkersMatchRecordsReadOneByOne)
{
    const auto serial = mixedRecords();
    ASSERT_FALSE(serial.front()->source.currentFont.isNull());
    for (const auto& record : serial)
        record->updateGlyphInfo();

    for (const int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        const auto parallel = mixedRecords();
        std::vector<std::atomic<int>> calls(parallel.size());
        QThreadPool pool;
        updateGlyphInfoOnWorkers(pool, parallel, workers, [&](qsizetype i) { ++calls[size_t(i)]; });
        for (size_t i = 0; i < serial.size(); ++i) {
            const GlyphImageView &a = *parallel[i], &b = *serial[i];
            ASSERT_EQ(calls[i], 1) << i;
            ASSERT_EQ(a.box.metrics, b.box.metrics) << i;
            ASSERT_EQ(a.box.xAdvance, b.box.xAdvance) << i;
            ASSERT_EQ(a.source.glyphPath.elementCount(), b.source.glyphPath.elementCount()) << i;
            for (int e = 0; e < a.source.glyphPath.elementCount(); ++e) {
                const BezierPath::Element &ea = a.source.glyphPath.elementAt(e), &eb = b.source.glyphPath.elementAt(e);
                ASSERT_EQ(ea.type, eb.type) << i;
                for (int p = 0; p < 3; ++p)
                    ASSERT_EQ(ea.points[p], eb.points[p]) << i;
            }
            // The record keeps its shared font; the worker's own faces are gone with the worker.
            ASSERT_EQ(a.source.currentFont.face(), b.source.currentFont.face()) << i;
        }
    }
}

} // namespace
} // namespace lk
