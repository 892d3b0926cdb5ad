// The atlas view draws what the document's glyph cache holds: the same pixels the command line
// writes, and the substitute marks while they are asked for.
#include "workspace/GlyphCacheTestSupport.h"
#include "workspace/WorkspaceTestSupport.h"

#include "generator/GlyphGenerator.h"
#include "platform/FontService.h"
#include "project/ProjectFile.h"
#include "render/widgets/TextureAtlasView.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"

#include <QTest>

using namespace lk;
using lk::test::openLoaded;
using lk::test::recordFor;
using lk::test::waitUntilIdle;

// Loads project fixtures into documents without a window, waits for each document's glyph cache to
// go idle, then compares what the atlas view renders from that cache with an expectation. One test
// lays the same settings out through a generator of its own and wants identical pixels. The other
// sets the model up for font substitution and reads one pixel of the substituted glyph's frame
// with the marks on and then off. Rendering before the cache is idle would compare an unfinished
// atlas.
class AtlasViewShowsTheCacheTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theViewDrawsTheCommandLinesAtlas_data()
    {
        test::addAtlasComparisonProjects();
    }

    void theViewDrawsTheCommandLinesAtlas()
    {
        QFETCH(QString, project);
        std::unique_ptr<MyDocument> document = openLoaded(project);
        QVERIFY(document);
        QVERIFY(waitUntilIdle(document->glyphCache()));

        const ProjectReadResult read = readProjectFile(project);
        QVERIFY(read.settings);
        const std::unique_ptr<GlyphGenerator> laidOut = test::laidOutGenerator(*read.settings);
        GlyphGenerator& generator = *laidOut;

        TextureAtlasView view(*document);
        // GlyphsOnly leaves the view's own marks out of the picture. Both images go to one format
        // because QImage's comparison looks at the format as well as the pixels.
        const QImage shown = view.renderAtlas(TextureAtlasView::GlyphsOnly).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage written = generator.generateTextureAtlasWithOutline(false).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Comparing the sizes first makes a layout difference fail with both sizes printed, where
        // the pixel comparison would only say false.
        QCOMPARE(shown.size(), written.size());
        QVERIFY(shown == written);
    }

    // A glyph drawn from the substitution font is marked in red while the option is on.
    void substitutedGlyphsAreMarkedWhileAskedFor()
    {
        std::unique_ptr<MyDocument> document = openLoaded(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        QVERIFY(document);
        DocumentGlyphCache& cache = document->glyphCache();
        Model& model = document->model();
        model.setValue(QStringLiteral("currentFont"), QVariant::fromValue(FontService::fontWithName(QStringLiteral("Liberation Sans"), 24)));
        // The second character has to be one that Liberation Sans lacks and DejaVu Sans has; the
        // check of source.substitute below fails if the installed fonts break that.
        model.setValue(QStringLiteral("includedGlyphs"), QStringLiteral("A\u222f"));
        model.setValue(QStringLiteral("manualFontSubstitution"), true);
        model.setValue(QStringLiteral("subFontTitle"), QStringLiteral("DejaVu Sans"));
        model.setValue(QStringLiteral("substituteGlyphs"), true);
        QVERIFY(waitUntilIdle(cache));
        const DocumentGlyphCache::Record missing = recordFor(cache, QStringLiteral("\u222f"));
        QVERIFY(missing && missing->source.substitute);

        model.setValue(QStringLiteral("showSubstitutedGlyphs"), true);
        TextureAtlasView view(*document);
        const QImage shown = view.renderAtlas();
        const QRectF frame = view.widgetRectFromAtlas(missing->placement.frame);
        // One pixel in from the corner stays inside the frame after rounding and should miss the
        // glyph's own strokes, so the colour read there is the mark's.
        const QColor corner = shown.pixelColor(frame.topLeft().toPoint() + QPoint(1, 1));
        QVERIFY2(corner.red() > 150 && corner.green() < 100, qPrintable(corner.name()));
        // The view is kept and rendered again, so the changed option has to reach a view that
        // already exists. The last check is the exact opposite of the red test above.
        model.setValue(QStringLiteral("showSubstitutedGlyphs"), false);
        const QColor plain = view.renderAtlas().pixelColor(frame.topLeft().toPoint() + QPoint(1, 1));
        QVERIFY(plain.red() < 150 || plain.green() > 100);
    }
};

LK_REGISTER_QT_TEST(AtlasViewShowsTheCacheTest);
#include "AtlasViewShowsTheCacheTest.moc"
