#pragma once
// Waiting for a document's glyph cache and finding its records, for the window tests.

#include "workspace/DocumentGlyphCache.h"

#include <QString>
#include <QTest>

namespace lk::test {

// True once the cache has nothing left to resolve, render or lay out.
inline bool waitUntilIdle(DocumentGlyphCache& cache)
{
    return QTest::qWaitFor([&] { return cache.isIdle(); }, 20000);
}

// The cache's record of the character, or null.
inline DocumentGlyphCache::Record recordFor(DocumentGlyphCache& cache, const QString& character)
{
    for (const DocumentGlyphCache::Record& record : cache.glyphArray()) {
        if (record->character == character)
            return record;
    }
    return nullptr;
}

} // namespace lk::test
