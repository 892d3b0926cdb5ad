#include "render/GlyphInfoReading.h"

#include "platform/FontFace.h"
#include "platform/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace lk {

namespace {

// Opening a face costs about as much as reading a few hundred glyphs; fewer glyphs than this per
// worker are read on fewer workers.
constexpr qsizetype kGlyphsPerOwnFace = 256;

// The faces one worker opened for itself, by the shared face they stand in for.
class OwnFaces {
public:
    explicit OwnFaces(bool openOwn) : m_openOwn(openOwn) {}

    Font standInFor(const Font& font)
    {
        if (!m_openOwn || font.isNull())
            return font;
        for (const auto& [shared, own] : m_faces) {
            if (shared == font.face().get())
                return own.withSize(font.pointSize());
        }
        m_faces.emplace_back(font.face().get(), font.withFaceOfItsOwn());
        return m_faces.back().second;
    }

private:
    bool m_openOwn;
    std::vector<std::pair<const FontFace*, Font>> m_faces;
};

} // namespace

void updateGlyphInfoOnWorkers(QThreadPool& pool, const std::vector<std::unique_ptr<GlyphImageView>>& records,
                              int workers, const std::function<void(qsizetype)>& then)
{
    const qsizetype count = qsizetype(records.size());
    const int tasks = int(std::clamp<qsizetype>(count / kGlyphsPerOwnFace, 1, std::max(workers, 1)));
    std::atomic<qsizetype> next{0};
    forEachIndexInParallel(pool, tasks, tasks, [&](qsizetype) {
        // One reader alone waits for nobody at the shared faces.
        OwnFaces faces(tasks > 1);
        for (qsizetype i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed)) {
            GlyphImageView& record = *records[size_t(i)];
            record.updateGlyphInfo(faces.standInFor(record.source.currentFont));
            if (then)
                then(i);
        }
    });
}

} // namespace lk
