// The atlas view and the glyph panel in a real project window, driven with mouse, key and drop
// events: selecting, zooming, dropping pictures on glyphs, the per-glyph fields and the resets.
#include "workspace/GlyphCacheTestSupport.h"
#include "workspace/WorkspaceTestSupport.h"

#include "generator/GlyphGenerator.h"
#include "platform/Image.h"
#include "render/widgets/GlyphInfoPanel.h"
#include "platform/Color.h"
#include "render/widgets/TextureAtlasView.h"
#include "workspace/window/DocumentActions.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/controls/MagnifyingScrollView.h"
#include "workspace/window/MainWindow.h"
#include "workspace/MyDocument.h"
#include "workspace/window/QMDocumentController.h"
#include "workspace/controls/SegmentControl.h"

#include <QAction>
#include <QToolButton>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <functional>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>
#include <cmath>
#include <zlib.h>

using namespace lk;
using lk::test::recordFor;
using lk::test::waitUntilIdle;

namespace {

// A PNG whose header declares the size; its pixel data is a few bytes of nothing.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    // The header starts zeroed because its last three bytes (compression, filter and interlace)
    // have to be zero. Width fills bytes 0 to 3 and height bytes 4 to 7, high byte first: 60000
    // becomes 00 00 EA 60.
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA
    // A PNG chunk is the data's length, the type, the data and a checksum. The length counts the
    // data alone, while the checksum covers type and data. With a correct checksum the header
    // itself is valid, so a reader gets as far as the declared size.
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray bytes(4, '\0');
        qToBigEndian(quint32(data.size()), bytes.data());
        const QByteArray typed = QByteArray(type, 4) + data;
        QByteArray crc(4, '\0');
        qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))), crc.data());
        return bytes + typed + crc;
    };
    // The lengths are passed explicitly because the data may hold zero bytes. For any declared
    // size the file is 65 bytes long: 8 of signature, 25 of IHDR, 20 of IDAT and 12 of IEND.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(8, '\0'))
        + chunk("IEND", QByteArray());
}

// Returns an empty path when the file can't be opened or is written short. The file is closed, and
// its buffer flushed, as the function returns.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// QImage picks the file format from the name's suffix, in either case, so the name has to end in
// one it can write. A failed save gives an empty path.
QString writePicture(const QTemporaryDir& dir, const QString& name, int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(QColor(20, 200, 40));
    const QString path = dir.filePath(name);
    return picture.save(path) ? path : QString();
}

// A drag of one file over the view and its drop at the point: what the window system delivers.
bool dropFile(QWidget* view, QPoint at, const QString& path)
{
    // The three events share this one data object, which has to outlive them; sendEvent handles
    // each before it returns, so the stack is enough.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    // A refused enter or move ends the drag, as it would on a desktop, so the view gets no drop
    // event. The caller sees false whichever of the three stages refused.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drop);
    return drop.isAccepted();
}

// The alert a refused action opened, closed again; its text.
QString takeAlert(QWidget* window)
{
    // Stays empty when no alert is visible, which callers take to mean that nothing was reported.
    // With several visible alerts the last one's text is returned, and all of them are closed.
    QString text;
    for (QMessageBox* alert : window->findChildren<QMessageBox*>()) {
        if (!alert->isVisible())
            continue;
        text = alert->text() + QLatin1Char('\n') + alert->informativeText();
        alert->done(0);
    }
    // Gives pending events a turn, deferred deletions among them, so a closed alert is not found
    // again by a later search.
    QTest::qWait(0);
    return text;
}

} // namespace

// Each test opens a project through open(), which fills the pointers below, then acts on the
// widgets with synthetic events and checks the cache, the model and the undo stack. The cache
// works after the event that changed it has returned, so a check that depends on new renders comes
// after waitUntilIdle.
class AtlasViewTest : public QObject {
    Q_OBJECT

private:
    // Set by open() and cleared by cleanup(). The three pointers after it are children of this
    // window and are not cleared, so they may be used only between a successful open() and the end
    // of that test.
    MainWindow* m_window = nullptr;
    TextureAtlasView* m_view = nullptr;
    MagnifyingScrollView* m_scrollView = nullptr;
    GlyphInfoPanel* m_panel = nullptr;

    DocumentGlyphCache& cache() { return m_window->document().glyphCache(); }

    // Returns false if the window is not exposed in time, a child is missing or the cache does not
    // settle. The cache is waited for last, so a test starts with its glyphs rendered and placed.
    bool open(const QString& path)
    {
        m_window = QMDocumentController::shared().openDocument(path);
        if (!m_window || !QTest::qWaitForWindowExposed(m_window))
            return false;
        test::holdAutosave(m_window->document());
        m_scrollView = m_window->findChild<MagnifyingScrollView*>(QStringLiteral("textureScrollView"));
        m_view = m_window->findChild<TextureAtlasView*>();
        m_panel = m_window->findChild<GlyphInfoPanel*>();
        return m_scrollView && m_view && m_panel && waitUntilIdle(cache());
    }

    bool openLetters() { return open(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject"))); }

    // The frame is in atlas pixels and is mapped to the widget at its present magnification, so
    // the point has to be asked for again after each zoom. A character without a record gives the
    // point (0, 0).
    QPoint centreOf(const QString& character)
    {
        const DocumentGlyphCache::Record record = recordFor(cache(), character);
        return record ? m_view->widgetRectFromAtlas(record->placement.frame).center().toPoint() : QPoint();
    }

    // A field on a panel that is not showing can't take the keyboard focus, so tests that type
    // into one call this first.
    void showGlyphPanel()
    {
        QTest::mouseClick(static_cast<QWidget*>(m_window->toolPanelSegmentControl()->button(MainWindow::GlyphPanel)), Qt::LeftButton);
    }

private Q_SLOTS:
    // Runs after failed tests too. Marking the undo stack clean before closing keeps the edits of
    // a test from raising a question about unsaved changes that nobody would answer.
    void cleanup()
    {
        for (MainWindow* window : QMDocumentController::shared().windows()) {
            window->document().undoStack().setClean();
            window->close();
        }
        // Lets the closed windows finish their deferred work before the next test opens its own.
        QTest::qWait(0);
        m_window = nullptr;
    }

    void aClickSelectsTheGlyphAtItsFrameAndEmptySpaceDeselects()
    {
        QVERIFY(openLetters());
        QTest::mouseClick(m_view, Qt::LeftButton, {}, centreOf(QStringLiteral("b")));
        QVERIFY(cache().selectedGlyph());
        QCOMPARE(cache().selectedGlyph()->source.character, QStringLiteral("b"));
        QCOMPARE(m_panel->findChild<QLabel*>(QStringLiteral("infoCharacter"))->text(), QStringLiteral("b"));
        // The panel shows the character's code in decimal: b is 98.
        QCOMPARE(m_panel->findChild<QLabel*>(QStringLiteral("infoCharID"))->text(), QStringLiteral("98"));

        // The atlas's bottom-right corner holds no glyph.
        const QPoint empty(m_view->width() - 2, m_view->height() - 2);
        // Two pixels in from the far edges is still inside the widget, whose last pixel is at
        // width - 1 and height - 1.
        QTest::mouseClick(m_view, Qt::LeftButton, {}, empty);
        QVERIFY(!cache().selectedGlyph());
        QVERIFY(m_panel->findChild<QLabel*>(QStringLiteral("infoCharacter"))->text().isEmpty());
        QVERIFY(!m_panel->findChild<QDoubleSpinBox*>(QStringLiteral("xAdvanceDelta"))->isEnabled());
        QVERIFY(!m_panel->findChild<QPushButton*>(QStringLiteral("resetGlyphImage"))->isEnabled());

        // The pointer position is reported in atlas pixels, y up.
        QTest::mouseMove(m_view, QPoint(10, m_view->height() - 20));
        // The move may arrive only once the event loop runs, so the first value is polled. After
        // that the second one is current too.
        QTRY_COMPARE(m_view->mouseInEditorX(), 10);
        // The pointer is at height - 20 from the top, which makes it 20 from the bottom. Widget
        // and atlas pixels agree here because nothing has been zoomed.
        QCOMPARE(m_view->mouseInEditorY(), 20);
    }

    // The selected glyph's frame shows on any background: dark and light pixels along its edge,
    // on the checkerboard of a transparent background and on white and black ones.
    void theSelectedFrameShowsOnAnyBackground()
    {
        QVERIFY(openLetters());
        QTest::mouseClick(m_view, Qt::LeftButton, {}, centreOf(QStringLiteral("b")));
        QVERIFY(cache().selectedGlyph());
        Model& model = m_window->document().model();
        // Alpha 0 gives the checkerboard. On white the background alone supplies light pixels, so
        // the dark ones must come from the frame; on black it is the other way round.
        for (const Color& background : {Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, Color{0, 0, 0, 1}}) {
            model.setValue(QStringLiteral("textureAtlasBackgroundColor"), QVariant::fromValue(background));
            // Rendered with the default parts, unlike the GlyphsOnly renders elsewhere, because
            // the selection frame is what is looked for.
            const QImage shown = m_view->renderAtlas();
            const QRect frame = m_view->widgetRectFromAtlas(cache().selectedGlyph()->placement.frame).toRect();
            int dark = 0;
            int light = 0;
            // Walks the top edge of the frame only. A pixel counts as dark below 60 and light
            // above 195 on the scale of 0 to 255, so mid greys count for neither, and three of
            // each kind are needed.
            for (int x = frame.left(); x < frame.right(); ++x) {
                const int lightness = shown.pixelColor(x, frame.top()).lightness();
                dark += lightness < 60 ? 1 : 0;
                light += lightness > 195 ? 1 : 0;
            }
            QVERIFY2(dark > 2 && light > 2, qPrintable(QStringLiteral("background alpha %1: %2 dark, %3 light pixels")
                                                          .arg(background.alpha).arg(dark).arg(light)));
        }
    }

    void zoomCommandsAndSmartZoomMagnifyTheAtlas()
    {
        QVERIFY(openLetters());
        // Taken before any zoom, so it is the size at magnification 1 that the formula below
        // scales.
        const QSize atlas = m_view->size();
        m_window->actions().zoomIn->trigger();
        const double zoomed = m_scrollView->magnification();
        QVERIFY(zoomed > 1.0);
        // The view rounds up so that a partly covered last pixel still has room: 101 pixels at
        // 1.25 are 126.25 and take 127.
        QCOMPARE(m_view->size(), QSize(int(std::ceil(atlas.width() * zoomed)), int(std::ceil(atlas.height() * zoomed))));
        m_window->actions().zoomActualSize->trigger();
        QCOMPARE(m_scrollView->magnification(), 1.0);

        // The selection still lands on the same glyph at another magnification.
        QTest::mouseDClick(m_view, Qt::LeftButton, {}, centreOf(QStringLiteral("a")));
        QVERIFY(m_scrollView->magnification() > 1.0);
        // The double-click has changed the magnification, so the centre is worked out afresh; the
        // old point could now lie on another glyph.
        QTest::mouseClick(m_view, Qt::LeftButton, {}, centreOf(QStringLiteral("a")));
        QCOMPARE(cache().selectedGlyph()->source.character, QStringLiteral("a"));
    }

    void aDroppedPictureBecomesTheGlyphSurvivesSavingAndUndoRendersItAgain()
    {
        QVERIFY(openLetters());
        QTemporaryDir dir;
        // The suffix is in capitals, so the drop is accepted only if the name is matched without
        // regard to case.
        const QString picture = writePicture(dir, QStringLiteral("Photo.PNG"), 20, 30);
        // The record is held through the drop and the undo and read again each time, so the cache
        // has to update this same record and not replace it.
        const DocumentGlyphCache::Record a = recordFor(cache(), QStringLiteral("a"));
        const double renderedWidth = a->box.width;
        QVERIFY(dropFile(m_view, centreOf(QStringLiteral("a")), picture));
        QVERIFY(a->adjustments.manualImage);
        // Box and advance come from the picture's own size, 20 by 30, whatever the letter measured
        // before. There is no wait before these checks, so the drop has to take effect at once.
        QCOMPARE(a->box.width, 20.0);
        QCOMPARE(a->box.height, 30.0);
        QCOMPARE(a->box.xAdvance, 20.0);
        QCOMPARE(a->placement.frame.size, (Size{20, 30}));
        QCOMPARE(m_window->document().undoStack().undoText(), QStringLiteral("Glyph Picture"));

        const QString saved = dir.filePath(QStringLiteral("saved.LetterkilnProject"));
        // Saving and reading return an error or nothing, hence the negation: a set value means
        // failure.
        QVERIFY(!m_window->document().saveAs(saved));
        MyDocument reopened;
        QVERIFY(!reopened.readFromFile(saved));
        // This document has no window to make the call, so the test makes it before waiting for
        // the glyphs.
        reopened.windowDidLoad();
        QVERIFY(waitUntilIdle(reopened.glyphCache()));
        const DocumentGlyphCache::Record again = recordFor(reopened.glyphCache(), QStringLiteral("a"));
        QVERIFY(again && again->adjustments.manualImage);
        QCOMPARE(again->placement.frame.size, (Size{20, 30}));

        // Undo takes the picture away and the letter is rendered again from its font. That needs a
        // wait, after which the width is back to the one noted before the drop.
        m_window->document().undoStack().undo();
        QVERIFY(waitUntilIdle(cache()));
        QVERIFY(!a->adjustments.manualImage);
        QCOMPARE(a->box.width, renderedWidth);
    }

    void refusedDropsChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // Tells the two kinds of refusal apart. The first two rows are turned away without a word;
        // the last two have a picture's name, and their contents are refused with an alert.
        QTest::addColumn<bool>("alert");
        QTest::newRow("not a picture by name") << "notes.txt" << QByteArray("hello") << false;
        QTest::newRow("a vector picture") << "glyph.svg" << QByteArray("<svg/>") << false;
        // The 16 bytes are the 8 of a PNG signature, the 7 letters and the string's closing zero,
        // so the file starts like a PNG but has no header chunk.
        QTest::newRow("corrupt PNG") << "broken.png" << QByteArray("\x89PNG\r\n\x1a\nrubbish", 16) << true;
        // Decoding this would take 60000 x 60000 x 4 bytes, or 14.4 GB, from a file of 65 bytes.
        QTest::newRow("PNG declaring 60000 x 60000") << "huge.png" << pngDeclaring(60000, 60000) << true;
    }

    void refusedDropsChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, alert);
        QVERIFY(openLetters());
        QTemporaryDir dir;
        const QString path = writeFile(dir, name, bytes);
        const DocumentGlyphCache::Record a = recordFor(cache(), QStringLiteral("a"));
        const Image before = a->render.image;
        QVERIFY(!dropFile(m_view, centreOf(QStringLiteral("a")), path));
        const QString text = takeAlert(m_window);
        // An alert must appear exactly when the row says so; a silent refusal that opens one fails
        // as well.
        QCOMPARE(!text.isEmpty(), alert);
        if (alert)
            QVERIFY2(text.contains(name), qPrintable(text));
        QVERIFY(!a->adjustments.manualImage);
        QVERIFY(a->render.image == before);
        // Neither the undo stack nor the model may keep a trace: an undo step that changes
        // nothing, or a stored image entry, would count as a change to the project.
        QCOMPARE(m_window->document().undoStack().count(), 0);
        QVERIFY(m_window->document().model().metricValueForCharacter(QStringLiteral("a"), QStringLiteral("image")).isNull());
    }

    // A field's edit goes to the glyph it was editing, even when the click that ends the edit
    // selects another glyph.
    void aFieldCommitsToTheGlyphItWasEditedFor()
    {
        QVERIFY(openLetters());
        showGlyphPanel();
        QTest::mouseClick(m_view, Qt::LeftButton, {}, centreOf(QStringLiteral("a")));
        auto* field = m_panel->findChild<QDoubleSpinBox*>(QStringLiteral("xAdvanceDelta"));
        QVERIFY(field->isEnabled());
        field->setFocus();
        // Selecting the old text makes the 7 replace it; otherwise the digit would be added to
        // what the field already shows.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("7"));
        // No Return is pressed, so the edit is still open when this click moves the selection.
        // Committing after the selection has changed would give b the 7.
        QTest::mouseClick(m_view, Qt::LeftButton, {}, centreOf(QStringLiteral("b")));
        QCOMPARE(cache().selectedGlyph()->source.character, QStringLiteral("b"));
        Model& model = m_window->document().model();
        QCOMPARE(model.metricValueForCharacter(QStringLiteral("a"), QStringLiteral("xAdvanceDelta")).toDouble(), 7.0);
        QCOMPARE(model.metricValueForCharacter(QStringLiteral("b"), QStringLiteral("xAdvanceDelta")).toDouble(), 0.0);
        // The model holds the stored value and the record the one used for layout; both have to
        // have it.
        QCOMPARE(recordFor(cache(), QStringLiteral("a"))->adjustments.xAdvanceDelta, 7.0);
        // The field now shows b's own value and not the text typed for a.
        QCOMPARE(field->value(), 0.0);
        QCOMPARE(m_window->document().undoStack().undoText(), QStringLiteral("Glyph Advance"));
    }

    void resettingAllMetricsAsksFirst()
    {
        QVERIFY(openLetters());
        showGlyphPanel();
        cache().setGlyphMetric(QStringLiteral("a"), QStringLiteral("yOffsetDelta"), 3);
        auto* reset = m_panel->findChild<QPushButton*>(QStringLiteral("resetAllGlyphMetrics"));
        // Return and Escape give the safe answer.
        for (const char* answer : {"Return", "Escape", "No", "Yes"}) {
            QTest::mouseClick(reset, Qt::LeftButton);
            auto* alert = m_window->findChild<QMessageBox*>(QStringLiteral("resetAllGlyphMetricsAlert"));
            QVERIFY(alert);
            QCOMPARE(alert->text(), QStringLiteral("Reset All Glyph Metrics?"));
            if (QLatin1String(answer) == QLatin1String("Return") || QLatin1String(answer) == QLatin1String("Escape")) {
                // A key sent before the alert is showing might not reach its default or escape
                // button.
                QTRY_VERIFY(alert->isVisible());
                QTest::keyClick(alert,
                                QLatin1String(answer) == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
            } else {
                QPushButton* button = nullptr;
                // The buttons are found by their label, so this depends on the English texts No
                // and Yes.
                for (QAbstractButton* candidate : alert->buttons())
                    if (candidate->text() == QLatin1String(answer))
                        button = qobject_cast<QPushButton*>(candidate);
                QVERIFY(button);
                QTest::mouseClick(button, Qt::LeftButton);
            }
            // The next round looks the alert up by the same name, so the old one has to be gone or
            // it could be found in place of the new one.
            QTRY_VERIFY(!m_window->findChild<QMessageBox*>(QStringLiteral("resetAllGlyphMetricsAlert")));
            const double expected = QLatin1String(answer) == QLatin1String("Yes") ? 0.0 : 3.0;
            QCOMPARE(recordFor(cache(), QStringLiteral("a"))->adjustments.yOffsetDelta, expected);
        }
        QCOMPARE(m_window->document().undoStack().undoText(), QStringLiteral("Reset All Glyph Metrics"));

        // The pictures' question too: Return keeps them.
        const int steps = m_window->document().undoStack().count();
        QTest::mouseClick(m_panel->findChild<QPushButton*>(QStringLiteral("resetAllGlyphImages")), Qt::LeftButton);
        auto* images = m_window->findChild<QMessageBox*>(QStringLiteral("resetAllGlyphImagesAlert"));
        QVERIFY(images);
        QTRY_VERIFY(images->isVisible());
        QTest::keyClick(images, Qt::Key_Return);
        QTRY_VERIFY(!m_window->findChild<QMessageBox*>(QStringLiteral("resetAllGlyphImagesAlert")));
        QCOMPARE(m_window->document().undoStack().count(), steps);
    }

    void theAtlasReadoutWarnsWhenGlyphsDoNotFit()
    {
        QVERIFY(openLetters());
        auto* size = m_window->findChild<QLabel*>(QStringLiteral("atlasSize"));
        auto* warning = m_window->findChild<QLabel*>(QStringLiteral("atlasWarning"));
        QVERIFY(size && warning);
        Model& model = m_window->document().model();
        // The atlas panel has to be showing before positions are measured in it.
        QTest::mouseClick(m_window->toolPanelSegmentControl()->button(MainWindow::AtlasPanel), Qt::LeftButton);
        QWidget* padding = m_window->findChild<QWidget*>(QStringLiteral("glyphPadding"));
        // Noted while there is no warning, in window coordinates, so a shift of any parent in
        // between would show too.
        const QPoint fieldAt = padding->mapTo(m_window, QPoint(0, 0));
        // Automatic sizing goes off first, so that the 16 by 16 set next is kept and is too small
        // for the letters.
        model.setValue(QStringLiteral("autoSizeTextureAtlas"), false);
        model.setValue(QStringLiteral("textureAtlasViewSize_width"), qint64(16));
        model.setValue(QStringLiteral("textureAtlasViewSize_height"), qint64(16));
        QVERIFY(waitUntilIdle(cache()));
        QCOMPARE(size->text(), QStringLiteral("16 x 16"));
        QVERIFY(!cache().allGlyphsInBounds());
        QCOMPARE(warning->text(), QStringLiteral("Glyphs exceed texture atlas bounds"));
        // The warning takes a line of its own that was there before: nothing below it moved.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(padding->mapTo(m_window, QPoint(0, 0)), fieldAt);
        model.setValue(QStringLiteral("autoSizeTextureAtlas"), true);
        QVERIFY(waitUntilIdle(cache()));
        QVERIFY(cache().allGlyphsInBounds());
        QVERIFY(warning->text().isEmpty());
    }

    // Settings whose glyphs would not fit the glyph memory of one run, or whose glyphs are each larger
    // than any bitmap: nothing is allocated for them, the atlas panel and one alert say why, the
    // window stays usable, and the atlas comes back as it was when the settings do.
    void glyphsBeyondTheLimitsAreLeftOutAndComeBack_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        // True where the plan for the glyph memory refuses the whole run, false where the plan
        // passes but each glyph is refused for its own size.
        QTest::addColumn<bool>("memoryRefusal");
        const QString letters = test::workspaceFixture(QStringLiteral("letters.LetterkilnProject"));
        const QString size = QStringLiteral("currentFontSize");
        const QString blur = QStringLiteral("shadowBlurRadius");
        QTest::newRow("two glyphs at 9000 pt: one render needs more than the glyph memory")
            << letters << size << QVariant(qint64(9000)) << true;
        QTest::newRow("95 glyphs at 4000 pt: the bitmaps kept need more")
            << MyDocument::defaultProjectPath() << size << QVariant(qint64(4000)) << true;
        QTest::newRow("a shadow blurred by 1500") << letters << blur << QVariant(qint64(1500)) << true;
        QTest::newRow("16384 pt: every glyph larger than a bitmap") << letters << size << QVariant(qint64(16384)) << false;
        QTest::newRow("a shadow blurred by 8192: every glyph larger than a bitmap")
            << letters << blur << QVariant(qint64(8192)) << false;
    }

    void glyphsBeyondTheLimitsAreLeftOutAndComeBack()
    {
        QFETCH(QString, project);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, memoryRefusal);
        QVERIFY(open(project));
        Model& model = m_window->document().model();
        QUndoStack& undo = m_window->document().undoStack();
        // Turned on for every row, before the reference picture is taken, because the blur rows
        // have an effect only with a shadow.
        model.setValue(QStringLiteral("shadow"), true);
        QVERIFY(waitUntilIdle(cache()));
        // Noted after the shadow went on, so undoing back to here takes away the later edits and
        // leaves the shadow as it is in the reference picture.
        const int steps = undo.index();
        const QImage before = m_view->renderAtlas(TextureAtlasView::GlyphsOnly);
        // This counter keeps growing over the cache's life, so the test compares it with its value
        // here.
        const int renderedBefore = cache().activity().glyphsRendered;
        auto* readout = m_window->findChild<QLabel*>(QStringLiteral("renderRefusal"));
        QVERIFY(readout);
        QVERIFY(readout->isHidden());

        model.setValue(key, value);
        QVERIFY(waitUntilIdle(cache()));
        QVERIFY(cache().renderRefusal());
        const QString refusal = *cache().renderRefusal();
        QCOMPARE(readout->text(), refusal);
        QVERIFY(!readout->isHidden());
        // No record may keep a bitmap, not even the one from before the change, or the view would
        // go on drawing old glyphs.
        for (const DocumentGlyphCache::Record& record : cache().glyphArray())
            QVERIFY2(record->render.image.isNull(), qPrintable(record->source.character));

        // The command line plans the glyph memory of the same settings alike and refuses with the same line.
        GlyphGenerator generator(model.modelDictionary());
        generator.updateGlyphCache();
        // The plan is asked for after updateGlyphCache, since it depends on the glyphs the
        // generator holds. Zero workers means that not even one render fits.
        const GlyphMemoryPlan plan = generator.glyphMemoryPlan();
        QCOMPARE(plan.workers == 0, memoryRefusal);
        if (memoryRefusal) {
            QCOMPARE(refusal, GlyphGenerator::glyphMemoryRefusal(plan));
            // An unchanged count shows that the refusal came before any glyph was rendered, and
            // not after a failed attempt.
            QCOMPARE(cache().activity().glyphsRendered, renderedBefore);
        } else {
            QVERIFY2(refusal.contains(QLatin1String("more than 16384 pixels a side")), qPrintable(refusal));
        }

        // One alert, however many renders are refused after it.
        model.setValue(QStringLiteral("fillColor"), QVariant::fromValue(Color{0.1, 0.2, 0.3, 1}));
        // The new colour asks for another render with the same oversized settings. It is refused
        // as well, yet the count below has to stay at one alert.
        QVERIFY(waitUntilIdle(cache()));
        QList<QMessageBox*> alerts = m_window->findChildren<QMessageBox*>();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->text(), refusal);
        alerts.first()->accept();

        // Undoes by position and not by a fixed number of steps: with steps at 1 and the index at
        // 3 it runs twice, taking back the colour and then the size or blur.
        while (undo.index() > steps)
            undo.undo();
        QVERIFY(waitUntilIdle(cache()));
        QVERIFY(!cache().renderRefusal());
        QVERIFY(readout->isHidden());
        QVERIFY(m_view->renderAtlas(TextureAtlasView::GlyphsOnly) == before);
    }

    // A move to another screen and a new resolution of the window's screen each resolve the glyphs
    // again; other changes of the screen do not.
    void aScreenChangeFillsTheGlyphCacheAgain()
    {
        QVERIFY(openLetters());
        QWindow* handle = m_window->windowHandle();
        QVERIFY(handle && handle->screen());
        QScreen* screen = handle->screen();
        // The resolution is in device pixels: 96 dots per inch at a ratio of 2 make 192.
        QCOMPARE(m_window->screenDPI(), screen->logicalDotsPerInchX() * screen->devicePixelRatio());
        // Counts the fills one change causes. If the cache does not settle the result is -1, which
        // matches no expected count, so a timeout is not mistaken for no fills.
        const auto fillsAfter = [&](const std::function<void()>& change) {
            const int before = cache().activity().cacheFills;
            change();
            return waitUntilIdle(cache()) ? cache().activity().cacheFills - before : -1;
        };
        // The signals are emitted by hand, so no second screen is needed. The screen named is the
        // present one, so the signal alone has to cause the fill, without a comparison of screens.
        QCOMPARE(fillsAfter([&] { Q_EMIT handle->screenChanged(screen); }), 1);
        QCOMPARE(fillsAfter([&] { Q_EMIT screen->logicalDotsPerInchChanged(144); }), 1);
        QCOMPARE(fillsAfter([&] { Q_EMIT screen->physicalDotsPerInchChanged(200); }), 1);
        // A screen's geometry has no bearing on how glyphs are rendered, so this one must cause no
        // fill.
        QCOMPARE(fillsAfter([&] { Q_EMIT screen->geometryChanged(screen->geometry()); }), 0);
    }

    // Writes docs/images/atlas-view.png when asked (under Xvfb): the default project with a glyph selected.
    void screenshotWhenAsked()
    {
        const QString path = qEnvironmentVariable("LETTERKILN_ATLAS_SCREENSHOT");
        // Without the variable the test is skipped, so an ordinary run writes no file.
        if (path.isEmpty())
            QSKIP("set LETTERKILN_ATLAS_SCREENSHOT to the PNG file to write");
        QVERIFY(open(MyDocument::defaultProjectPath()));
        showGlyphPanel();
        QTest::mouseClick(m_view, Qt::LeftButton, {}, centreOf(QStringLiteral("g")));
        // Gives the window time to paint the panel and the selection before it is grabbed.
        QTest::qWait(300);
        QVERIFY(m_window->grab().save(path));
    }
};

LK_REGISTER_QT_TEST(AtlasViewTest);

#include "AtlasViewTest.moc"
