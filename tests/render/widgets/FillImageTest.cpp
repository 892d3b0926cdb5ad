// The picture fill: a picture dropped or chosen is stored scaled by fillImageScale, clearing the
// well gives the built-in checkers back, and what cannot be read or would be too large is refused.
#include "render/widgets/StyleFixture.h"

#include "render/CheckersImage.h"
#include "render/widgets/FillImageWell.h"
#include "workspace/controls/SettingControls.h"
#include "render/widgets/StylePanel.h"

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

using namespace lk;
using namespace lk::test;

class FillImageTest : public QObject {
    Q_OBJECT

private:
    MainWindow* m_window = nullptr;
    FillImageWell* m_well = nullptr;
    QTemporaryDir m_folder;

    Model& model() { return m_window->document().model(); }
    std::optional<Image> storedPicture() { return model().modelDictionary().objectForKey<Image>(QStringLiteral("fillImage")); }

    // A real drop of the file on the well; whether the well took it.
    bool drop(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint middle = m_well->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_well, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_well, &dropped);
        return dropped.isAccepted();
    }

    void typeScale(const QString& text)
    {
        auto* field = findIn<NumberField>(m_window, QStringLiteral("fillImageScale"));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        field->clearFocus();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QImage picture(10, 8, QImage::Format_RGBA8888);
        picture.fill(QColor(20, 160, 90));
        QVERIFY(picture.save(m_folder.filePath(QStringLiteral("tile.png"))));
    }

    void init()
    {
        m_window = openStyleFixture();
        QVERIFY(m_window);
        auto* kind = findIn<QComboBox>(m_window, QStringLiteral("fillType"));
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_Down);
        QTest::keyClick(kind, Qt::Key_Down);
        QCOMPARE(model().modelDictionary().intValueForKey(QStringLiteral("fillType")), qint64(2));
        m_well = findIn<FillImageWell>(m_window, QStringLiteral("fillImageView"));
        QVERIFY(m_well && m_well->isVisible());
    }

    void cleanup() { closeWindowsUnsaved(); }

    void aDroppedPictureIsStoredAtItsScaleAndClearingTakesItAway()
    {
        // Until the user gives one, the fill has the built-in checkers.
        QCOMPARE(*storedPicture(), checkersImage());
        QVERIFY(drop(m_folder.filePath(QStringLiteral("tile.png"))));
        QVERIFY(storedPicture());
        QCOMPARE(storedPicture()->pixels().size(), QSize(10, 8));
        QCOMPARE(m_window->actions().undo->text(), QStringLiteral("&Undo Fill Picture"));

        // A new scale makes a new tile from the user's picture, within the scale's own step.
        const int steps = m_window->document().undoStack().count();
        typeScale(QStringLiteral("2"));
        QCOMPARE(storedPicture()->pixels().size(), QSize(20, 16));
        QCOMPARE(m_window->document().undoStack().count(), steps + 1);
        typeScale(QStringLiteral("0.5"));
        QCOMPARE(storedPicture()->pixels().size(), QSize(5, 4));
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storedPicture()->pixels().size(), QSize(20, 16));

        // Clearing takes the user's picture away as one step, and the checkers come back in its
        // place (so the glyphs never go blank); undo brings the picture back.
        QTest::mouseClick(m_well->clearButton(), Qt::LeftButton);
        QCOMPARE(*storedPicture(), checkersImage());
        QCOMPARE(m_well->picture(), checkersImage());
        QCOMPARE(m_window->actions().undo->text(), QStringLiteral("&Undo Fill Picture"));
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storedPicture()->pixels().size(), QSize(20, 16));
        // The well has the user's picture again, so another scale starts from it.
        QCOMPARE(m_well->picture().pixels().size(), QSize(10, 8));
        typeScale(QStringLiteral("3"));
        QCOMPARE(storedPicture()->pixels().size(), QSize(30, 24));
    }

    void aFileThatIsNoPictureIsRefusedWithAnAlertAndChangesNothing()
    {
        QVERIFY(drop(m_folder.filePath(QStringLiteral("tile.png"))));
        const Image before = *storedPicture();
        const int steps = m_window->document().undoStack().count();
        QVERIFY(!drop(QStringLiteral(LETTERKILN_FIXTURE_DIR "/render/not-a-picture.png")));
        QCOMPARE(*storedPicture(), before);
        QCOMPARE(m_well->picture().pixels().size(), QSize(10, 8));
        QCOMPARE(m_window->document().undoStack().count(), steps);
        auto* alert = m_window->findChild<QMessageBox*>();
        QVERIFY(alert && alert->isVisible());
        QVERIFY(alert->informativeText().contains(QStringLiteral("not-a-picture.png")) ||
                alert->text().contains(QStringLiteral("not-a-picture.png")));
    }

    void aScaleThatWouldMakeTheTileTooLargeIsRefusedAndTheOldScaleStays()
    {
        QVERIFY(drop(m_folder.filePath(QStringLiteral("tile.png"))));
        const int steps = m_window->document().undoStack().count();
        typeScale(QStringLiteral("900")); // 9000 pixels wide
        QCOMPARE(model().modelDictionary().doubleValueForKey(QStringLiteral("fillImageScale")), 1.0);
        QCOMPARE(findIn<NumberField>(m_window, QStringLiteral("fillImageScale"))->value(), 1.0);
        QCOMPARE(storedPicture()->pixels().size(), QSize(10, 8));
        QCOMPARE(m_window->document().undoStack().count(), steps);
        auto* panel = findIn<StylePanel>(m_window, QStringLiteral("stylePanel"));
        QVERIFY(panel->fillImageRefusal().contains(QStringLiteral("8192")));
    }
};

LK_REGISTER_QT_TEST(FillImageTest);

#include "FillImageTest.moc"
