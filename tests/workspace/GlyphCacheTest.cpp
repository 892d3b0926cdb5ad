// The document's live glyph cache on its own: the same atlas as the command line, the reactions
// to each kind of settings change counted, bursts folded, per-glyph edits on the right record.
#include "workspace/GlyphCacheTestSupport.h"
#include "workspace/WorkspaceTestSupport.h"

#include "generator/GlyphGenerator.h"
#include "platform/FontService.h"
#include "platform/Image.h"
#include "platform/Color.h"
#include "project/ProjectFile.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"

#include <QTest>
#include <cmath>
#include <memory>

using namespace lk;
using lk::test::recordFor;
using lk::test::waitUntilIdle;

using lk::test::openLoaded;

namespace {

// What one settings change set going, counted from the cache's activity.
struct Reaction {
    int renders;
    int layouts;
    int cacheFills;
};

} // namespace

// Each test opens a document of its own and waits for its cache to go idle, because renders run
// through the event loop after a setting has changed. The tests of reactions compare the counters
// of cache.activity() before and after a change, so work done too often fails as surely as work
// left out.
class GlyphCacheTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theAtlasIsTheCommandLinesAtlas_data()
    {
        test::addAtlasComparisonProjects();
    }

    void theAtlasIsTheCommandLinesAtlas()
    {
        QFETCH(QString, project);
        std::unique_ptr<MyDocument> document = openLoaded(project);
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        QVERIFY(waitUntilIdle(cache));

        // The file is read a second time, apart from the document, and laid out by the generator
        // itself, so the expected values owe nothing to the cache.
        const ProjectReadResult read = readProjectFile(project);
        QVERIFY(read.settings);
        const std::unique_ptr<GlyphGenerator> laidOut = test::laidOutGenerator(*read.settings);
        GlyphGenerator& generator = *laidOut;

        QCOMPARE(cache.textureAtlasSize(), generator.textureAtlasSize);
        // A mismatch ends the test here, before the loop uses one index for both arrays.
        QCOMPARE(cache.glyphArray().size(), generator.glyphArray.size());
        for (size_t i = 0; i < generator.glyphArray.size(); ++i) {
            const GlyphImageView& expected = *generator.glyphArray[i];
            const GlyphImageView& shown = *cache.glyphArray()[i];
            QCOMPARE(shown.source.character, expected.source.character);
            QCOMPARE(shown.placement.frame, expected.placement.frame);
            QCOMPARE(shown.box.xAdvance, expected.box.xAdvance);
            // The window never renders spaces, so their offsets keep the font's values.
            if (shown.source.charID == 0x20)
                continue;
            QCOMPARE(shown.box.xOffset, expected.box.xOffset);
            QCOMPARE(shown.box.yOffset, expected.box.yOffset);
        }
    }

    // Each kind of key leads to its reaction and to no more.
    void eachKeyLeadsToItsReaction_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("renders");
        QTest::addColumn<int>("layouts");
        QTest::addColumn<int>("cacheFills");
        const auto color = [](double r) { return QVariant::fromValue(Color{r, 0.5, 0.5, 1}); };
        // A render that changes no glyph size is not laid out again.
        QTest::newRow("fillColor renders") << "fillColor" << color(1) << 1 << 0 << 0;
        QTest::newRow("glyphPadding renders, sizes change") << "glyphPadding" << QVariant(qint64(6)) << 1 << 1 << 0;
        // The value is rounded and stored back, which changes the key a second time; still only
        // one render is expected.
        QTest::newRow("fillSmoothness rounded, renders once") << "fillSmoothness" << QVariant(2.4) << 1 << 0 << 0;
        QTest::newRow("background redraws only") << "textureAtlasBackgroundColor" << color(0.2) << 0 << 0 << 0;
        QTest::newRow("npotTexture lays out only") << "npotTexture" << QVariant(false) << 0 << 1 << 0;
        QTest::newRow("spacing lays out and renders") << "textureAtlasSpacing" << QVariant(qint64(5)) << 1 << 1 << 0;
        QTest::newRow("font delta redraws the preview only") << "fontXAdvanceDelta" << QVariant(3.0) << 0 << 0 << 0;
        QTest::newRow("showAllBounds redraws only") << "showAllBounds" << QVariant(true) << 0 << 0 << 0;
        // A fill is followed by a render of its records, but nothing is laid out when the glyph
        // sizes stay the same. With another set of glyphs, as in the next row, the layout runs
        // too: 1, 1, 1 against 1, 0, 1.
        QTest::newRow("substitution fills") << "substituteGlyphs" << QVariant(true) << 1 << 0 << 1;
        QTest::newRow("included glyphs fill") << "includedGlyphs" << QVariant(QStringLiteral("abc")) << 1 << 1 << 1;
        QTest::newRow("font size fills at the new size") << "currentFontSize" << QVariant(qint64(20)) << 1 << 1 << 1;
        // Nothing renders: the bitmaps stay as they are, and only the layout of the atlas is
        // worked out again.
        QTest::newRow("auto-size off takes the stored size") << "autoSizeTextureAtlas" << QVariant(false) << 0 << 1 << 0;
        QTest::newRow("atlas width lays out and renders") << "textureAtlasViewSize_width" << QVariant(qint64(64)) << 1 << 1 << 0;
        QTest::newRow("fill angle renders") << "fillAngle" << QVariant(qint64(45)) << 1 << 0 << 0;
        QTest::newRow("non-transparent glyphs render") << "nonTransparentGlyphs" << QVariant(true) << 1 << 0 << 0;
        QTest::newRow("a new font fills") << "currentFont" << QVariant::fromValue(FontService::fontWithName(QStringLiteral("Liberation Sans"), 30)) << 1 << 1 << 1;
    }

    void eachKeyLeadsToItsReaction()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(int, renders);
        QFETCH(int, layouts);
        QFETCH(int, cacheFills);
        std::unique_ptr<MyDocument> document = openLoaded(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        QVERIFY(waitUntilIdle(cache));
        // Taken after the first idle, so the work of opening the document does not count.
        const DocumentGlyphCache::Activity before = cache.activity();

        document->model().setValue(key, value);
        QVERIFY(waitUntilIdle(cache));
        const DocumentGlyphCache::Activity after = cache.activity();
        QCOMPARE(after.renders - before.renders, renders);
        QCOMPARE(after.layouts - before.layouts, layouts);
        QCOMPARE(after.cacheFills - before.cacheFills, cacheFills);
        // A key that expects no work must still show an effect, here a redraw of the atlas. Keys
        // that start with "font" are let off, since they redraw the preview only; currentFont does
        // not start that way and expects work in any case.
        if (renders == 0 && layouts == 0 && cacheFills == 0)
            QVERIFY(after.atlasRedraws > before.atlasRedraws || key.startsWith(QLatin1String("font")));
    }

    void theRoundedKeysAreStoredBackWithoutAnUndoStep()
    {
        std::unique_ptr<MyDocument> document = openLoaded(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        QVERIFY(document);
        // 2.5 is rounded up to 3.0 within the call, as the next line reads it without waiting. The
        // count of 1 shows that the correction adds no step of its own, so the one change stays
        // one undo.
        document->model().setValue(QStringLiteral("shadowBlurRadius"), 2.5);
        QCOMPARE(document->model().valueForKey(QStringLiteral("shadowBlurRadius")).toDouble(), 3.0);
        QCOMPARE(document->undoStack().count(), 1);
        document->undoStack().undo();
        QVERIFY(waitUntilIdle(document->glyphCache()));
    }

    void aBurstFoldsIntoAFewRenders()
    {
        std::unique_ptr<MyDocument> document = openLoaded(QString());
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        QVERIFY(waitUntilIdle(cache));
        const int before = cache.activity().renders;
        for (int i = 1; i <= 50; ++i) {
            document->model().setValue(QStringLiteral("fillColor"), QVariant::fromValue(Color{i / 50.0, 0, 0, 1}));
            // After every tenth change the event loop runs for a moment, five times in all, so
            // renders get a chance to start in the middle of the burst. Without this all 50
            // changes would fall into one turn and test less. The bound of 10 leaves room for
            // timing.
            if (i % 10 == 0)
                QTest::qWait(1);
        }
        QVERIFY(waitUntilIdle(cache));
        QVERIFY2(cache.activity().renders - before <= 10, qPrintable(QString::number(cache.activity().renders - before)));
        // The last value is on screen: a red glyph pixel at full red.
        const DocumentGlyphCache::Record a = recordFor(cache, QStringLiteral("H"));
        QVERIFY(a && !a->render.image.isNull());
        bool sawFullRed = false;
        // In plain ARGB32 the colour channels are not multiplied by alpha, so they can be compared
        // directly.
        const QImage pixels = a->render.image.pixels().convertToFormat(QImage::Format_ARGB32);
        // Only opaque pixels without green count. The change before the last has red 49 / 50,
        // about 250 of 255, so a pixel at 255 tells the last value from it.
        for (int y = 0; y < pixels.height() && !sawFullRed; ++y)
            for (int x = 0; x < pixels.width(); ++x)
                sawFullRed = sawFullRed || (qRed(pixels.pixel(x, y)) == 255 && qAlpha(pixels.pixel(x, y)) == 255 && qGreen(pixels.pixel(x, y)) == 0);
        QVERIFY(sawFullRed);
    }

    void spacesGetRecordsButNoRenderAndNewGlyphsGetZeroDeltasWithoutUndo()
    {
        std::unique_ptr<MyDocument> document = openLoaded(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        QVERIFY(waitUntilIdle(cache));
        // Four characters: a, a space, b and a no-break space. Both spaces must get records, so 4
        // are expected although only the letters have something to draw.
        document->model().setValue(QStringLiteral("includedGlyphs"), QStringLiteral("a b\u00a0"));
        QVERIFY(waitUntilIdle(cache));
        QCOMPARE(int(cache.glyphArray().size()), 4);
        const DocumentGlyphCache::Record space = recordFor(cache, QStringLiteral(" "));
        QVERIFY(space);
        QVERIFY(space->render.image.isNull());
        QCOMPARE(space->placement.frame.width(), 0.0);
        // Read from the model, where a zero must have been entered for the new character; that
        // entry stays out of the undo history, as the count below shows.
        QCOMPARE(document->model().metricValueForCharacter(QStringLiteral("\u00a0"), QStringLiteral("xAdvanceDelta")), QVariant(0.0));
        QCOMPARE(document->undoStack().count(), 1); // only the includedGlyphs change
    }

    // Undoing a metric change after another glyph was selected puts the value back on its own glyph.
    void metricUndoUpdatesTheRecordOfItsCharacter()
    {
        std::unique_ptr<MyDocument> document = openLoaded(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        QVERIFY(waitUntilIdle(cache));
        // These handles are kept through undo and redo, so the checks also show that the values
        // are written into the existing records and not only into new ones.
        const DocumentGlyphCache::Record a = recordFor(cache, QStringLiteral("a"));
        const DocumentGlyphCache::Record b = recordFor(cache, QStringLiteral("b"));
        QVERIFY(a && b);
        cache.setSelectedGlyph(a);
        // The glyph is named by its character, and the undo step has to hold on to that name and
        // not to the selection, which moves to b next.
        cache.setGlyphMetric(QStringLiteral("a"), QStringLiteral("xAdvanceDelta"), 4);
        QCOMPARE(a->adjustments.xAdvanceDelta, 4.0);
        QCOMPARE(document->undoStack().undoText(), QStringLiteral("Glyph Advance"));
        cache.setSelectedGlyph(b);
        document->undoStack().undo();
        QCOMPARE(a->adjustments.xAdvanceDelta, 0.0);
        QCOMPARE(b->adjustments.xAdvanceDelta, 0.0);
        document->undoStack().redo();
        QCOMPARE(a->adjustments.xAdvanceDelta, 4.0);
        QCOMPARE(b->adjustments.xAdvanceDelta, 0.0);

        // Resetting all glyphs is one undo step: a single undo brings back 4 for a and leaves b at
        // 0.
        cache.resetAllGlyphMetrics();
        QCOMPARE(a->adjustments.xAdvanceDelta, 0.0);
        document->undoStack().undo();
        QCOMPARE(a->adjustments.xAdvanceDelta, 4.0);
        QCOMPARE(b->adjustments.xAdvanceDelta, 0.0);
    }

    void clearingTheCacheClearsTheSelection()
    {
        std::unique_ptr<MyDocument> document = openLoaded(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        QVERIFY(waitUntilIdle(cache));
        cache.setSelectedGlyph(recordFor(cache, QStringLiteral("a")));
        QVERIFY(cache.selectedGlyph());
        // The selection and the records must both be gone at once, without waiting. It takes
        // updateGlyphCache() to fill the cache again with the fixture's two glyphs.
        cache.clearGlyphCache();
        QVERIFY(!cache.selectedGlyph());
        QVERIFY(cache.glyphArray().empty());
        cache.updateGlyphCache();
        QVERIFY(waitUntilIdle(cache));
        QCOMPARE(int(cache.glyphArray().size()), 2);
    }

    // A render asked for and the records dropped before it starts (a revert does both in one
    // turn): the render does nothing, and the fill that follows renders the new records.
    void recordsDroppedBeforeAQueuedRenderStartsAreRenderedByTheNextFill()
    {
        std::unique_ptr<MyDocument> document = openLoaded(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        QVERIFY(waitUntilIdle(cache));
        // No event loop runs between these three calls, so the render is still queued when its
        // records are dropped. A wait in between would let it start and test something else.
        cache.generateGlyphs();
        cache.clearGlyphCache();
        cache.updateGlyphCache();
        QVERIFY(waitUntilIdle(cache));
        QCOMPARE(int(cache.glyphArray().size()), 2);
        QVERIFY(!recordFor(cache, QStringLiteral("a"))->render.image.isNull());
    }

    // Three quick changes while a render runs: it skips its remaining glyphs, one more render
    // follows with the last value, and the atlas is laid out once it has finished.
    void quickChangesDuringARenderEndInOneMoreRender()
    {
        std::unique_ptr<MyDocument> document = openLoaded(QString());
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        QVERIFY(waitUntilIdle(cache));
        const DocumentGlyphCache::Activity before = cache.activity();
        document->model().setValue(QStringLiteral("outlineWidth"), 3.0);
        // The first render must have begun before the next changes come; set in the same turn, all
        // three could fold into one render and the count of 2 below would not hold.
        QVERIFY(QTest::qWaitFor([&] { return cache.activity().renders > before.renders; }, 5000));
        document->model().setValue(QStringLiteral("outlineWidth"), 4.0);
        document->model().setValue(QStringLiteral("outlineWidth"), 5.0);
        QVERIFY(waitUntilIdle(cache));
        // One for 3.0, cut short, and one for 5.0. The 4.0 gets no render, because 5.0 replaces it
        // before the event loop runs again.
        QCOMPARE(cache.activity().renders - before.renders, 2);
        QVERIFY(cache.activity().layouts > before.layouts);
        // Every glyph carries the last width: the same bitmaps as a run with that value from the start.
        std::unique_ptr<MyDocument> direct = openLoaded(QString());
        direct->model().setValue(QStringLiteral("outlineWidth"), 5.0);
        QVERIFY(waitUntilIdle(direct->glyphCache()));
        // A glyph skipped by the render that was cut short, and then missed by the next one, would
        // still carry an older outline and differ from its twin here.
        for (const DocumentGlyphCache::Record& record : cache.glyphArray()) {
            const DocumentGlyphCache::Record twin = recordFor(direct->glyphCache(), record->source.character);
            QVERIFY(twin);
            QCOMPARE(record->placement.frame, twin->placement.frame);
            QVERIFY(record->render.image == twin->render.image);
        }
    }

    // With the preview shown renders finish without a layout; showing the atlas again lays out.
    // A font-wide delta redraws the shown preview and renders nothing.
    void thePreviewDefersTheLayout()
    {
        std::unique_ptr<MyDocument> document = openLoaded(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        QVERIFY(waitUntilIdle(cache));
        cache.setPreviewViewVisible(true);
        const DocumentGlyphCache::Activity before = cache.activity();
        // With the atlas shown, a change of glyphPadding gives one render and one layout. Here the
        // same kind of change must leave the layout count alone and set layoutNeeded() instead.
        document->model().setValue(QStringLiteral("glyphPadding"), qint64(8));
        QVERIFY(waitUntilIdle(cache));
        QCOMPARE(cache.activity().renders - before.renders, 1);
        QCOMPARE(cache.activity().layouts, before.layouts);
        QVERIFY(cache.activity().previewRedraws > before.previewRedraws);
        QVERIFY(cache.layoutNeeded());

        const int previewRedraws = cache.activity().previewRedraws;
        document->model().setValue(QStringLiteral("fontXAdvanceDelta"), 2.0);
        // Read without waiting: the redraw happens within setValue(), once, and leaves nothing
        // queued behind it.
        QCOMPARE(cache.activity().previewRedraws, previewRedraws + 1);
        QVERIFY(cache.isIdle());

        // Leaving the preview makes up for the postponed layout within the call, before any event
        // loop runs, and clears the flag.
        cache.setPreviewViewVisible(false);
        QCOMPARE(cache.activity().layouts, before.layouts + 1);
        QVERIFY(!cache.layoutNeeded());
    }

    // A glyph the project font lacks: drawn from the substitution font and marked, or, with
    // substitution off, a record that draws nothing.
    void missingGlyphsAreSubstitutedOrDrawNothing()
    {
        std::unique_ptr<MyDocument> document = openLoaded(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        Model& model = document->model();
        // The test needs both fonts at hand: Liberation Sans without a glyph for U+222F, and
        // DejaVu Sans with one.
        model.setValue(QStringLiteral("currentFont"), QVariant::fromValue(FontService::fontWithName(QStringLiteral("Liberation Sans"), 24)));
        model.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("A\u222f"));
        QVERIFY(waitUntilIdle(cache));
        DocumentGlyphCache::Record missing = recordFor(cache, QStringLiteral("\u222f"));
        QVERIFY(missing);
        // Glyph index 0 is what a font gives for a character it does not have.
        QCOMPARE(missing->source.glyph, quint16(0));
        QVERIFY(missing->render.image.isNull());
        QVERIFY(!missing->source.substitute);

        model.setValue(QStringLiteral("manualFontSubstitution"), true);
        model.setValue(QStringLiteral("subFontTitle"), QStringLiteral("DejaVu Sans"));
        model.setValue(QStringLiteral("substituteGlyphs"), true);
        QVERIFY(waitUntilIdle(cache));
        // Looked up again, because the fill may have put a new record in place of the one held
        // above.
        missing = recordFor(cache, QStringLiteral("\u222f"));
        QVERIFY(missing->source.substitute);
        QVERIFY(!missing->render.image.isNull());
    }

    // The preview's line height: the font's line with defaultLineHeight on; off, the glyphs'
    // united boxes, a picture 300.2 high giving 301.
    void theLineHeightFollowsTheGlyphsOrTheFont()
    {
        std::unique_ptr<MyDocument> document = openLoaded(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        QVERIFY(waitUntilIdle(cache));
        const Font& font = cache.currentFont();
        // The expected value is narrowed to float before it is rounded up, which swallows tiny
        // errors of the double: 28.0000000001 becomes 28, where rounding up the double itself
        // would give 29.
        const double fontHeight = font.ascender() + std::fabs(font.descender());
        QCOMPARE(cache.getLineHeightForFont(), std::ceil(float(fontHeight)));
        QImage pixels(10, 301, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::red);
        // The picture states a height of 300.2 apart from its 301 rows of pixels. It is taller
        // than the font's line, so it decides the result.
        cache.setManualImage(recordFor(cache, QStringLiteral("a")), Image(pixels, Size{10, 300.2}));
        QCOMPARE(cache.getLineHeightForFont(), 301.0);
        // The tall picture is still set, but the font's line now wins over it and includes the
        // leading, which the first check left out.
        cache.setDefaultLineHeight(true);
        QCOMPARE(cache.getLineHeightForFont(), std::ceil(float(fontHeight + font.leading())));
    }

    // Closing the document while a large render runs ends it cleanly.
    void destroyingTheDocumentMidRenderIsClean()
    {
        std::unique_ptr<MyDocument> document = openLoaded(QString());
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        QVERIFY(waitUntilIdle(cache));
        document->model().setValue(QStringLiteral("outlineWidth"), 6.0);
        // The render has to be under way, or reset() would destroy an idle document and prove
        // little. The cache belongs to the document, so the reference must not be used after that.
        QVERIFY(QTest::qWaitFor([&] { return cache.generatingGlyphs(); }, 1000));
        document.reset();
        // Gives late events of the interrupted render time to arrive. No check follows: the test
        // passes by getting through this wait.
        QTest::qWait(50);
    }
};

LK_REGISTER_QT_TEST(GlyphCacheTest);

#include "GlyphCacheTest.moc"
