// The fill and outline gradient editors driven with real mouse and key events.
#include "render/widgets/StyleFixture.h"

#include "project/ProjectFile.h"
#include "render/widgets/ColorConversion.h"
#include "render/widgets/QMColorWell.h"
#include "render/widgets/QMGradientEditorView.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace lk;
using namespace lk::test;

namespace {

// Drags, adds, deletes and recolours gradient stops, and checks that the editor's gradient, the
// stored setting and the undo stack agree. Each test starts in a fresh window with the fill
// switched to its gradient kind, red at 0 and blue at 1. Stops are addressed by their index in
// order of location, so a stop's index changes when it is dragged past another. Points for the
// mouse are worked out from gradient locations through the editor itself, which keeps the tests
// free of its layout.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// The point the editor gives for a location has to pass through downward() before it can serve as
// a mouse position.
QPoint pointOfLocation(QMGradientEditorView* editor, double location)
{
    return downward(editor, editor->viewPointFromGradientLocation(location));
}

// Reads the editor's current gradient at each call, so the point follows a stop that has moved.
// The index must be that of an existing stop.
QPoint pointOfStop(QMGradientEditorView* editor, int index)
{
    return pointOfLocation(editor, editor->gradient().stopAtIndex(index).location);
}

// Walks to the item with arrow keys, as a user would, so items on the way are chosen in passing.
// The index must exist in the box: at either end the keys no longer move the selection and the
// loop would not finish.
void chooseItem(QComboBox* box, int index)
{
    box->setFocus();
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

} // namespace

class GradientEditorTest : public QObject {
    Q_OBJECT

private:
    MainWindow* m_window = nullptr;
    // Belongs to the current window, so init() looks it up again for every test.
    QMGradientEditorView* m_editor = nullptr;

    QUndoStack& stack() { return m_window->document().undoStack(); }
    // Read from the menu action, so the text carries the "&Undo " prefix that the stack's own text
    // lacks.
    QString undoText() { return m_window->actions().undo->text(); }

private Q_SLOTS:
    void init()
    {
        m_window = openStyleFixture();
        QVERIFY(m_window);
        // The gradient fill kind shows the fill's gradient panel and enables its editor.
        chooseItem(findIn<QComboBox>(m_window, QStringLiteral("fillType")), 1);
        QCOMPARE(setting(m_window, QStringLiteral("fillType")), QVariant(qint64(1)));
        m_editor = findIn<QMGradientEditorView>(m_window, QStringLiteral("fillGradientEditor"));
        QVERIFY(m_editor && m_editor->isVisible() && m_editor->isEnabled());
        // The tests count on this gradient: index 0 is red and index 1 is blue.
        QCOMPARE(m_editor->gradient(), Gradient({{0, kRed}, {1, kBlue}}));
    }

    void cleanup() { closeWindowsUnsaved(); }

    void aDraggedStopIsOneUndoStepAndTheRendererGetsEveryGradient()
    {
        // The spy has to be in place before the press, since it records only what is emitted after
        // it was made.
        QSignalSpy dispatched(&m_window->document().dispatcher(), &SettingsDispatcher::changeDispatched);
        const int steps = stack().count();
        QTest::mousePress(m_editor, Qt::LeftButton, {}, pointOfStop(m_editor, 0));
        QCOMPARE(m_editor->selectedStopIndex(), 0);
        // Two moves give two changes, at 0.3 and 0.5. The release is at the same point as the
        // second move and adds none.
        QTest::mouseMove(m_editor, pointOfLocation(m_editor, 0.3));
        QTest::mouseMove(m_editor, pointOfLocation(m_editor, 0.5));
        QTest::mouseRelease(m_editor, Qt::LeftButton, {}, pointOfLocation(m_editor, 0.5));

        const Gradient moved = gradientSetting(m_window, QStringLiteral("fillGradient"));
        QCOMPARE(moved.numberOfColorStops(), 2);
        // Mouse positions are whole pixels, so the location comes back close to 0.5 but not always
        // exact.
        QVERIFY(std::abs(moved.stopAtIndex(0).location - 0.5) < 0.01);
        QCOMPARE(moved.stopAtIndex(0).color, kRed);
        QCOMPARE(m_editor->gradient(), moved);
        // Both moves of the drag are merged into a single step.
        QCOMPARE(stack().count(), steps + 1);
        QCOMPARE(undoText(), QStringLiteral("&Undo Fill Gradient"));

        // Each change reached the dispatcher under the editor's key path, the last one the result.
        int reported = 0;
        for (const QList<QVariant>& change : dispatched) {
            if (change[0].toString() == QStringLiteral("fillGradientEditor.gradient")) {
                ++reported;
                // For the first report both sides are false, as the gradient at 0.3 is not yet the
                // result; for the second both are true. An early or missing final gradient fails
                // either way.
                QCOMPARE(change[2].value<Gradient>() == moved, reported == 2);
            }
        }
        QCOMPARE(reported, 2);

        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        // One undo takes back the whole drag, to 0 and not to the stop at 0.3.
        QCOMPARE(gradientSetting(m_window, QStringLiteral("fillGradient")), Gradient({{0, kRed}, {1, kBlue}}));
        QCOMPARE(m_editor->gradient(), Gradient({{0, kRed}, {1, kBlue}}));
    }

    void aStopDraggedPastOthersAndBeyondTheBarStopsAtTheEnd()
    {
        // Stops at 0 (red), 0.25, 0.5 and 1 (blue); the first dragged past the two middle ones.
        m_window->document().model().setValue(
            QStringLiteral("fillGradient"),
            QVariant::fromValue(Gradient({{0, kRed}, {0.25, kRed}, {0.5, kBlue}, {1, kBlue}})));
        QTest::mousePress(m_editor, Qt::LeftButton, {}, pointOfStop(m_editor, 0));
        QTest::mouseMove(m_editor, pointOfLocation(m_editor, 0.75));
        // The stops are now at 0.25, 0.5, 0.75 and 1, so the dragged one has gone from index 0 to
        // 2 and the selection has followed it.
        QCOMPARE(m_editor->selectedStopIndex(), 2);
        // Past the bar's right end, still inside the editor.
        const QPoint beyondTheBar(m_editor->width() - 2, pointOfLocation(m_editor, 1).y());
        QTest::mouseMove(m_editor, beyondTheBar);
        QTest::mouseRelease(m_editor, Qt::LeftButton, {}, beyondTheBar);
        const Gradient moved = m_editor->gradient();
        // The location is held at 1, where the blue stop already is. The dragged stop is placed
        // after it, which makes its index 3, and its red colour tells the two apart.
        QCOMPARE(m_editor->selectedStopIndex(), 3);
        QCOMPARE(moved.stopAtIndex(3).location, 1.0);
        QCOMPARE(moved.stopAtIndex(3).color, kRed);
    }

    void aDoubleClickAddsAStopAndTheDeleteKeyRemovesItEachANamedStep()
    {
        doubleClick(m_editor, pointOfLocation(m_editor, 0.5));
        const Gradient added = gradientSetting(m_window, QStringLiteral("fillGradient"));
        QCOMPARE(added.numberOfColorStops(), 3);
        // The new stop at 0.5 falls between those at 0 and 1, and it is selected at once.
        QCOMPARE(m_editor->selectedStopIndex(), 1);
        QVERIFY(std::abs(added.stopAtIndex(1).location - 0.5) < 0.01);
        // The new stop shows the colour the gradient had there, and the colour panel opens on it.
        const Color middle = added.stopAtIndex(1).color;
        // Halfway from red to blue both channels are 0.5, with some slack for the pixel the click
        // landed on.
        QVERIFY(std::abs(middle.red - 0.5) < 0.02 && std::abs(middle.blue - 0.5) < 0.02);
        QColorDialog* panel = m_window->findChild<QColorDialog*>(QStringLiteral("colorPanel"));
        QVERIFY(panel && panel->isVisible());
        // Compared as eight bits a channel, so small differences between floating-point colours do
        // not count.
        QCOMPARE(panel->currentColor().rgba(), toQColor(middle).rgba());
        QCOMPARE(undoText(), QStringLiteral("&Undo Add gradient color"));

        m_editor->setFocus();
        QTest::keyClick(m_editor, Qt::Key_Delete);
        QCOMPARE(m_editor->gradient().numberOfColorStops(), 2);
        // Removing the selected stop leaves nothing selected.
        QCOMPARE(m_editor->selectedStopIndex(), -1);
        QCOMPARE(undoText(), QStringLiteral("&Undo Remove gradient color"));
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        // Undo brings back the three stops, not the original two, because adding and removing are
        // separate steps.
        QCOMPARE(m_editor->gradient(), added);
    }

    void aDoubleClickBeyondTheBarAddsAStopBeyondOne()
    {
        // Nine pixels to the right of location 1. A dragged stop is held at 1, but an added one
        // may lie beyond it.
        doubleClick(m_editor, pointOfLocation(m_editor, 1) + QPoint(9, 0));
        const Gradient added = m_editor->gradient();
        QCOMPARE(added.numberOfColorStops(), 3);
        QVERIFY(added.stopAtIndex(2).location > 1.0);
        // Past the last stop the gradient keeps that stop's colour, so the new one is exactly blue
        // and needs no tolerance.
        QCOMPARE(added.stopAtIndex(2).color, kBlue);
    }

    void aStopReleasedOutsideIsRemovedAndUndoPutsItBackWhereItWas()
    {
        const int steps = stack().count();
        QTest::mousePress(m_editor, Qt::LeftButton, {}, pointOfStop(m_editor, 0));
        // The stop is first moved inside the editor, so that the drag has already changed the
        // gradient before it leaves.
        QTest::mouseMove(m_editor, pointOfLocation(m_editor, 0.4));
        const QPoint below(pointOfLocation(m_editor, 0.4).x(), m_editor->height() + 40);
        QTest::mouseMove(m_editor, below);
        QTest::mouseRelease(m_editor, Qt::LeftButton, {}, below);
        QCOMPARE(m_editor->gradient(), Gradient({{1, kBlue}}));
        // The move to 0.4 and the removal are one step, named after the removal.
        QCOMPARE(stack().count(), steps + 1);
        QCOMPARE(undoText(), QStringLiteral("&Undo Remove gradient color"));
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        // The stop returns to 0, where the press began, and not to 0.4, where it was last seen.
        QCOMPARE(m_editor->gradient(), Gradient({{0, kRed}, {1, kBlue}}));

        // The last stop stays.
        m_window->document().model().setValue(QStringLiteral("fillGradient"), QVariant::fromValue(Gradient({{1, kBlue}})));
        // Index 0 is now the blue stop at 1, the only one left. The same drag out of the editor
        // must not remove it.
        QTest::mousePress(m_editor, Qt::LeftButton, {}, pointOfStop(m_editor, 0));
        QTest::mouseMove(m_editor, below);
        QTest::mouseRelease(m_editor, Qt::LeftButton, {}, below);
        QCOMPARE(m_editor->gradient().numberOfColorStops(), 1);
    }

    void aStopRecolouredInThePanelIsOneStepAndStopsAndWellsExcludeEachOther()
    {
        // The outline's editor can be used only when the outline is on and has the gradient kind,
        // so both are set directly in the model.
        m_window->document().model().setValue(QStringLiteral("outlineFillType"), QVariant::fromValue(qint64(1)));
        m_window->document().model().setValue(QStringLiteral("outline"), QVariant::fromValue(true));
        auto* outlineEditor = findIn<QMGradientEditorView>(m_window, QStringLiteral("outlineGradientEditor"));
        QVERIFY(outlineEditor->isVisible() && outlineEditor->isEnabled());
        QTest::mouseClick(outlineEditor, Qt::LeftButton, {}, pointOfStop(outlineEditor, 0));
        QCOMPARE(outlineEditor->selectedStopIndex(), 0);

        // Selecting a stop in the fill editor clears the outline editor's selection.
        QTest::mouseClick(m_editor, Qt::LeftButton, {}, pointOfStop(m_editor, 1));
        QCOMPARE(m_editor->selectedStopIndex(), 1);
        QCOMPARE(outlineEditor->selectedStopIndex(), -1);

        const int steps = stack().count();
        QColorDialog* panel = m_window->findChild<QColorDialog*>(QStringLiteral("colorPanel"));
        QVERIFY(panel && panel->isVisible());
        // Two colours in a row, as when a user moves about in the panel. The later one is stored,
        // and together they make one step.
        panel->setCurrentColor(QColor(0, 255, 0));
        panel->setCurrentColor(QColor(0, 128, 0));
        QCOMPARE(gradientSetting(m_window, QStringLiteral("fillGradient")).stopAtIndex(1).color,
                 fromQColor(QColor(0, 128, 0)));
        QCOMPARE(stack().count(), steps + 1);

        // Activating a colour well clears every editor's selection, and the panel's colours go
        // to the well from then on; choosing a stop again deactivates the well.
        auto* well = findIn<QMColorWell>(m_window, QStringLiteral("shadowColorWell"));
        QTest::mouseClick(well, Qt::LeftButton);
        QVERIFY(well->isActive());
        QCOMPARE(m_editor->selectedStopIndex(), -1);
        panel->setCurrentColor(QColor(255, 0, 255));
        QCOMPARE(setting(m_window, QStringLiteral("shadowColor")).value<Color>(), fromQColor(QColor(255, 0, 255)));
        // The magenta went to the shadow alone: the fill's stop keeps the dark green it had before
        // the well was activated.
        QCOMPARE(gradientSetting(m_window, QStringLiteral("fillGradient")).stopAtIndex(1).color,
                 fromQColor(QColor(0, 128, 0)));
        QTest::mouseClick(m_editor, Qt::LeftButton, {}, pointOfStop(m_editor, 0));
        QVERIFY(!well->isActive());
    }

    void aDisabledEditorIgnoresClicks()
    {
        clickCheckBox(findIn<QCheckBox>(m_window, QStringLiteral("fill")));
        QCOMPARE(setting(m_window, QStringLiteral("fill")), QVariant(false));
        QVERIFY(!m_editor->isEnabled());
        // Counted after the click on the check box, whose own step must not be mistaken for one
        // from the editor.
        const int steps = stack().count();
        doubleClick(m_editor, pointOfLocation(m_editor, 0.5));
        QTest::mousePress(m_editor, Qt::LeftButton, {}, pointOfStop(m_editor, 0));
        QCOMPARE(m_editor->selectedStopIndex(), -1);
        QCOMPARE(m_editor->gradient().numberOfColorStops(), 2);
        QCOMPARE(stack().count(), steps);
    }

    void anOlderProjectsStopsAreShownStoredAndSaved()
    {
        // Its fill gradient is a stop dictionary only (red at 0, blue at 1, a stop without a colour).
        MainWindow* older = QMDocumentController::shared().openDocument(
            QStringLiteral(LETTERKILN_FIXTURE_DIR "/project/older-project.LetterkilnProject"));
        QVERIFY(older);
        test::holdAutosave(older->document());
        auto* editor = findIn<QMGradientEditorView>(older, QStringLiteral("fillGradientEditor"));
        // The stop without a colour is left out, so the dictionary becomes a plain gradient of two
        // stops.
        QCOMPARE(editor->gradient(), Gradient({{0, kRed}, {1, kBlue}}));
        QCOMPARE(gradientSetting(older, QStringLiteral("fillGradient")), editor->gradient());
        // Turning the old form into a gradient on opening is no edit: the document stays
        // unmodified and there is nothing to undo.
        QVERIFY(!older->document().isEdited());
        QCOMPARE(older->document().undoStack().count(), 0);

        // Saving stores what the editors show.
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("older.LetterkilnProject"));
        // A result that tests false means the copy was written.
        QVERIFY(!older->document().saveCopy(copy));
        const ProjectReadResult saved = readProjectFile(copy);
        QVERIFY(saved.settings);
        // Read back from the saved file and not from the open document, to show that the gradient
        // itself was written.
        QCOMPARE(saved.settings->objectForKey<Gradient>(QStringLiteral("fillGradient")), editor->gradient());
        QCOMPARE(saved.settings->objectForKey<Gradient>(QStringLiteral("outlineGradient")),
                 Gradient({{0, Color::black()}, {1, Color::white()}}));
    }
};

LK_REGISTER_QT_TEST(GradientEditorTest);

#include "GradientEditorTest.moc"
