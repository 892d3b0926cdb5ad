// The drop-shadow and inner-shadow editors: the light source follows the offsets and sets them
// when dragged, y up, as one undo step.
#include "render/widgets/StyleFixture.h"

#include "render/widgets/ShadowViewController.h"

#include <QAction>
#include <QCheckBox>

using namespace lk;
using namespace lk::test;

// Pins the link between the offsets and the light source in a view of 140 by 140 with a source of
// 20 by 20: the origin is 60 - 2 * offset on each axis, so offset 5 puts it at 50 and offset -3 at
// 66. A drag runs the same sum backwards and cuts the result to a whole number.
class ShadowEditorTest : public QObject {
    Q_OBJECT

private:
    MainWindow* m_window = nullptr;

    qint64 intSetting(const QString& key) { return m_window->document().model().modelDictionary().intValueForKey(key); }

    // Drags the light source by its middle so that its frame's origin (y up) ends at `origin`.
    void dragLightSource(ShadowEditorView* view, QPointF origin)
    {
        const QPointF grab(10, 10);
        QTest::mousePress(view, Qt::LeftButton, {}, downward(view, view->lightSourceFrame().topLeft() + grab));
        // The frame is read before this move is delivered, so the first move goes halfway from the
        // old place and the second to the target. Both fall within one press and release, which
        // lets the tests see that a drag stays one undo step.
        QTest::mouseMove(view, downward(view, (view->lightSourceFrame().topLeft() + origin) / 2 + grab));
        QTest::mouseMove(view, downward(view, origin + grab));
        QTest::mouseRelease(view, Qt::LeftButton, {}, downward(view, origin + grab));
    }

    // The centre pixel of the light source as drawn.
    QColor lightSourceCentre(ShadowEditorView* view)
    {
        const QPoint centre = downward(view, view->lightSourceFrame().center());
        return view->grab().toImage().pixelColor(centre);
    }

private Q_SLOTS:
    void init()
    {
        m_window = openStyleFixture();
        // A failure here makes Qt Test skip the test function, so the tests use m_window without
        // checking it.
        QVERIFY(m_window);
    }

    void cleanup() { closeWindowsUnsaved(); }

    void theLightSourceSitsOppositeTheOffset()
    {
        auto* view = findIn<ShadowViewController>(m_window, QStringLiteral("shadowView"));
        QCOMPARE(view->size(), QSize(140, 140));
        QCOMPARE(view->ratioX(), 2.0);
        QCOMPARE(view->lightSourceFrame(), QRectF(60, 60, 20, 20));
        m_window->document().model().setValue(QStringLiteral("shadowOffsetX"), QVariant::fromValue(5.0));
        m_window->document().model().setValue(QStringLiteral("shadowOffsetY"), QVariant::fromValue(-3.0));
        QCOMPARE(view->lightSourceFrame(), QRectF(50, 66, 20, 20));
    }

    void draggingTheLightSourceSetsBothOffsetsAsOneStep()
    {
        auto* view = findIn<ShadowViewController>(m_window, QStringLiteral("shadowView"));
        QUndoStack& stack = m_window->document().undoStack();
        const int steps = stack.count();

        // Each drag starts where the one before ended, and the checks after the loop rest on the
        // order: the last case leaves the source at the edge, and one undo leads back to the
        // second. The edge row holds the origin at (0, 120), which gives 30 and -30.
        const struct {
            QPointF origin;
            qint64 x, y;
        } cases[] = {
            {{50, 66}, 5, -3},
            {{51, 66}, 4, -3}, // -trunc(25.5 - 30)
            {{-40, 300}, 30, -30}, // held at the edges
        };
        for (const auto& c : cases) {
            dragLightSource(view, c.origin);
            QCOMPARE(intSetting(QStringLiteral("shadowOffsetX")), c.x);
            QCOMPARE(intSetting(QStringLiteral("shadowOffsetY")), c.y);
            QVERIFY(!view->isDragging());
        }
        QCOMPARE(view->lightSourceFrame(), QRectF(0, 120, 20, 20));
        QCOMPARE(stack.count(), steps + 3);

        // One undo must take back both offsets of the third drag. The source then stands at 60 - 2
        // * 4 = 52, the place of the whole offset, not at 51 where the second drag let go.
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(intSetting(QStringLiteral("shadowOffsetX")), qint64(4));
        QCOMPARE(intSetting(QStringLiteral("shadowOffsetY")), qint64(-3));
        // Undo moves the light source too.
        QCOMPARE(view->lightSourceFrame(), QRectF(52, 66, 20, 20));
    }

    void withTheShadowOffTheLightSourceIsNeitherDrawnNorDragged()
    {
        auto* view = findIn<ShadowViewController>(m_window, QStringLiteral("shadowView"));
        // Taken while the shadow is on. The click on the check box leaves the offsets alone, so
        // the later sample is the same pixel.
        const QColor lit = lightSourceCentre(view);
        clickCheckBox(findIn<QCheckBox>(m_window, QStringLiteral("shadow")));
        QCOMPARE(m_window->document().model().modelDictionary().boolValueForKey(QStringLiteral("shadow")), false);
        QVERIFY(lightSourceCentre(view) != lit);

        // Counted after the click on the check box, which is a step of its own. A drag that worked
        // would end at offset 25, from -trunc(10 / 2 - 30), so 0 shows that nothing was written.
        const int steps = m_window->document().undoStack().count();
        dragLightSource(view, {10, 10});
        QCOMPARE(intSetting(QStringLiteral("shadowOffsetX")), qint64(0));
        QCOMPARE(m_window->document().undoStack().count(), steps);
    }

    void theInnerShadowEditorMovesTheInnerShadowOnlyWhileItIsOn()
    {
        auto* view = findIn<InnerShadowViewController>(m_window, QStringLiteral("innerShadowView"));
        // The fixture's inner shadow is off and sits at (1, -1).
        QCOMPARE(view->lightSourceFrame(), QRectF(58, 62, 20, 20));
        dragLightSource(view, {50, 66});
        QCOMPARE(intSetting(QStringLiteral("innerShadowOffsetX")), qint64(1));

        clickCheckBox(findIn<QCheckBox>(m_window, QStringLiteral("innerShadow")));
        dragLightSource(view, {50, 66});
        QCOMPARE(intSetting(QStringLiteral("innerShadowOffsetX")), qint64(5));
        QCOMPARE(intSetting(QStringLiteral("innerShadowOffsetY")), qint64(-3));
        // The drop shadow's offset is still 0: the two editors write separate keys.
        QCOMPARE(intSetting(QStringLiteral("shadowOffsetX")), qint64(0));
    }
};

LK_REGISTER_QT_TEST(ShadowEditorTest);

#include "ShadowEditorTest.moc"
