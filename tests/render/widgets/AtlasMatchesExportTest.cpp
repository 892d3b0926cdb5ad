// After any run of edits and undos the window's atlas is the one the export writes: the same
// order, the same frames and the same pixels. Records of one size are the case that matters: the
// export places them in the included set's order, whatever order earlier fonts left the view in.
#include "workspace/GlyphCacheTestSupport.h"
#include "workspace/WorkspaceTestSupport.h"

#include "fonts/widgets/FontListPanel.h"
#include "generator/GlyphGenerator.h"
#include "project/ProjectFile.h"
#include "render/widgets/TextureAtlasView.h"
#include "workspace/window/MainWindow.h"
#include "workspace/window/QMDocumentController.h"
#include "workspace/controls/SegmentControl.h"
#include "workspace/window/WindowDriving.h"

#include <QComboBox>
#include <QToolButton>
#include <QTableView>
#include <QTest>

using namespace lk;

// Edits the project through the window's own controls and after each edit or undo compares the
// live atlas with a fresh export of the same settings. The comparison sits in viewIsTheExport(),
// which also waits for the glyph cache, so each following key or click meets a settled document.
// The tests differ only in what they change: the font family, or the distance field's kind and
// range. The text passed along names the step in the warnings, since one test makes many
// comparisons.
class AtlasMatchesExportTest : public QObject {
    Q_OBJECT

private:
    static void chooseFamily(MainWindow* window, const QString& family)
    {
        // The family is chosen with a real click on its row, so the change takes the same way as a
        // user's and can be undone. A family that is not listed fails the test.
        QTableView* list = window->findChild<FontListPanel*>()->tableView();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            if (list->model()->index(row, 0).data().toString() != family)
                continue;
            const QModelIndex index = list->model()->index(row, 0);
            // The row has to be scrolled into view first: the rectangle of a row outside the
            // viewport would put the click where no row is.
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
            return;
        }
        QFAIL(qPrintable(family + QStringLiteral(" is not listed")));
    }

    // Compares the view with the export of the settings as they would be saved.
    static bool viewIsTheExport(MainWindow* window, const char* after)
    {
        MyDocument& document = window->document();
        // The cache updates its records in the background, so an earlier comparison could see a
        // half-updated atlas.
        if (!test::waitUntilIdle(document.glyphCache())) {
            qWarning("%s: the glyph cache did not settle", after);
            return false;
        }
        // The settings pass through the saved form and back, so the generator works from what a
        // project file would hold and not from the window's live objects.
        const ProjectReadResult saved = readProjectData(document.dataOfType(), QStringLiteral("project"));
        if (!saved.settings)
            return false;
        const std::unique_ptr<GlyphGenerator> laidOut = test::laidOutGenerator(deepCopyOfSettings(*saved.settings));
        GlyphGenerator& generator = *laidOut;

        const DocumentGlyphCache::Records& shown = document.glyphCache().glyphArray();
        // Equal counts are checked first, because the loop below uses one index for both lists.
        if (shown.size() != generator.glyphArray.size()) {
            qWarning("%s: %zu records shown, %zu exported", after, shown.size(), generator.glyphArray.size());
            return false;
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            const GlyphImageView& exported = *generator.glyphArray[i];
            // Comparing character and frame at the same index checks order and position together:
            // two glyphs of equal size that swapped places would fail here even though the set of
            // frames is the same.
            if (shown[i]->source.character != exported.source.character
                || shown[i]->placement.frame != exported.placement.frame) {
                qWarning("%s: place %zu shows '%s' at %g,%g; the export puts '%s' at %g,%g", after, i,
                         qPrintable(shown[i]->source.character), shown[i]->placement.frame.origin.x,
                         shown[i]->placement.frame.origin.y, qPrintable(exported.source.character),
                         exported.placement.frame.origin.x, exported.placement.frame.origin.y);
                // The first difference ends the comparison, as one misplaced glyph usually shifts
                // those after it.
                return false;
            }
        }
        // A view made just for this draws the document's records without the window's zoom or
        // scroll position playing a part.
        const TextureAtlasView view(document);
        // Both images are brought to one format because QImage treats images of different formats
        // as unequal even when they look the same.
        const QImage drawn = view.renderAtlas(TextureAtlasView::GlyphsOnly).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage written =
            generator.generateTextureAtlasWithOutline(false).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (drawn != written) {
            qWarning("%s: the atlas pixels differ", after);
            return false;
        }
        return true;
    }

private Q_SLOTS:
    void cleanup() { test::closeAllWindowsUnsaved(); }

    void fontChangesAndTheirUndoLeaveTheExportsAtlas()
    {
        MainWindow* window = test::openProjectWindow(MyDocument::defaultProjectPath());
        QVERIFY(window);
        // The comparison right after opening is the baseline: a difference there does not come
        // from the edits.
        QVERIFY(viewIsTheExport(window, "opening"));

        chooseFamily(window, QStringLiteral("Liberation Sans"));
        QVERIFY(viewIsTheExport(window, "Liberation Sans"));
        chooseFamily(window, QStringLiteral("DejaVu Sans"));
        QVERIFY(viewIsTheExport(window, "DejaVu Sans again"));

        // The first undo takes back the second choice of family and the next one the first choice;
        // the redo then applies the first choice again. Each state is laid out anew and must match
        // its own export.
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(viewIsTheExport(window, "one undo"));
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(viewIsTheExport(window, "two undos"));
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(viewIsTheExport(window, "a redo"));
    }

    // Between the glyphs a field atlas holds the field's far outside (opaque black for msdf),
    // not the background; each kind and range is the export's.
    void distanceFieldKindsAndRangesLeaveTheExportsAtlas()
    {
        MainWindow* window = test::openProjectWindow(MyDocument::defaultProjectPath());
        QVERIFY(window);
        // The distance field controls belong to the atlas panel, which has to be showing before
        // they can take focus and keys.
        QTest::mouseClick(window->toolPanelSegmentControl()->button(MainWindow::AtlasPanel), Qt::LeftButton);
        auto* kind = window->findChild<QComboBox*>(QStringLiteral("distanceFieldType"));
        QVERIFY(kind);
        kind->setFocus();
        for (const char* name : {"sdf", "psdf", "msdf", "mtsdf"}) {
            // The kind is picked by stepping down one entry at a time, so the names in the list
            // must follow the combo box's order; they serve only as labels in the warnings.
            QTest::keyClick(kind, Qt::Key_Down);
            QVERIFY(viewIsTheExport(window, name));
        }
        auto* range = window->findChild<QWidget*>(QStringLiteral("distanceFieldRange"));
        QVERIFY(range);
        range->setFocus();
        QTest::keyClick(range, Qt::Key_Up, Qt::ShiftModifier);
        QVERIFY(viewIsTheExport(window, "range 9"));
        // The focus leaves the range field so that Ctrl+Z reaches the window's undo and is not
        // taken as text editing in the field.
        range->clearFocus();
        // Two undos are needed: the first takes back the range and the second the step from msdf
        // to mtsdf, which leaves msdf with its earlier range.
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(viewIsTheExport(window, "msdf again"));
    }
};

LK_REGISTER_QT_TEST(AtlasMatchesExportTest);
#include "AtlasMatchesExportTest.moc"
