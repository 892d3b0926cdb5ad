#pragma once
// Opening a document without a window, waiting for its glyph cache and finding its records, and
// the command line's atlas to compare it with.

#include "generator/GlyphGenerator.h"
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

// The projects whose atlas the window and the command line are compared on, as rows of a
// "project" column.
inline void addAtlasComparisonProjects()
{
    QTest::addColumn<QString>("project");
    QTest::newRow("default project") << MyDocument::defaultProjectPath();
    QTest::newRow("fixed atlas, gradient, non-transparent") << workspaceFixture(QStringLiteral("atlas-fixed.LetterkilnProject"));
    QTest::newRow("grown atlas, no outline") << workspaceFixture(QStringLiteral("atlas-grown.LetterkilnProject"));
}

// A generator that has made, rendered and laid out the glyphs of the settings, as a command-line
// run has before it writes its files.
inline std::unique_ptr<GlyphGenerator> laidOutGenerator(const SettingsDictionary& settings)
{
    auto generator = std::make_unique<GlyphGenerator>(settings);
    generator->updateGlyphCache();
    generator->generateGlyphs();
    if (generator->autoSizeTextureAtlas)
        generator->setTextureAtlasSizeToFit();
    generator->layoutTextureAtlas();
    return generator;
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
