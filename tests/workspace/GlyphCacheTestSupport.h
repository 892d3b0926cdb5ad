#pragma once
// Opening a document without a window, waiting for its glyph cache and finding its records.

#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"
#include "workspace/WorkspaceTestSupport.h"

#include <QString>
#include <QTest>
#include <memory>

namespace lk::test {

// The project at path read into a document that is set up as its window would set it up, or
// null when it cannot be read.
inline std::unique_ptr<MyDocument> openLoaded(const QString& path)
{
    auto document = std::make_unique<MyDocument>();
    if (!path.isEmpty() && document->readFromFile(path))
        return nullptr;
    // The fill stores the new characters' metrics in the project, which a slow run would otherwise
    // save into the bundled project and the fixtures while other tests read them.
    holdAutosave(*document);
    document->windowDidLoad();
    return document;
}

// True once the cache has nothing left to resolve, render or lay out.
inline bool waitUntilIdle(DocumentGlyphCache& cache)
{
    return QTest::qWaitFor([&] { return cache.isIdle(); }, 20000);
}

// The cache's record of the character, or null.
inline DocumentGlyphCache::Record recordFor(DocumentGlyphCache& cache, const QString& character)
{
    for (const DocumentGlyphCache::Record& record : cache.glyphArray()) {
        if (record->source.character == character)
            return record;
    }
    return nullptr;
}

} // namespace lk::test
