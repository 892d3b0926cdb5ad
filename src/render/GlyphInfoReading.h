#pragma once
// Reading the outlines and metrics of many glyph records side by side.

#include "render/GlyphImageView.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class QThreadPool;

namespace lk {

// Calls updateGlyphInfo on every record, on up to `workers` workers of the pool, and then `then(i)`
// on the same worker for record i. A font face serves one thread at a time, so each worker reads
// through faces opened for it alone instead of taking turns at the records' shared ones.
void updateGlyphInfoOnWorkers(QThreadPool& pool, const std::vector<std::unique_ptr<GlyphImageView>>& records,
                              int workers, const std::function<void(qsizetype)>& then = {});

} // namespace lk
