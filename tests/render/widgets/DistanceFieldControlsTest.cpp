// The atlas panel's distance-field kind and range: each change is one named step, undo shows in
// the controls, and the live glyphs become the field the export writes.
#include "render/widgets/StyleFixture.h"
#include "workspace/GlyphCacheTestSupport.h"

#include "render/DistanceField.h"
#include "render/GlyphRenderAttributes.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/controls/SegmentControl.h"
#include "workspace/controls/SettingControls.h"

#include <QComboBox>
#include <QToolButton>

using namespace lk;
using namespace lk::test;

// Drives the distance-field kind menu and range field of the atlas panel with key and mouse
// events, then reads back what reached the model, the undo stack and the glyph cache. The tests
// share no document: init() opens a fresh window and cleanup() closes it unsaved. Glyphs are
// rendered behind the event loop, so after a setting changes settle() has to succeed before a
// glyph's record is read.
class DistanceFieldControlsTest : public QObject {
    Q_OBJECT

private:
    MainWindow* m_window = nullptr;

    DocumentGlyphCache& cache() { return m_window->document().glyphCache(); }
    Model& model() { return m_window->document().model(); }
    QUndoStack& stack() { return m_window->document().undoStack(); }
    // Runs the event loop until the cache has no work left. It gives up after 20 seconds and
    // returns false, so callers wrap it in QVERIFY.
    bool settle() { return QTest::qWaitFor([this] { return cache().isIdle(); }, 20000); }
    QComboBox* kindMenu() { return findIn<QComboBox>(m_window, QStringLiteral("distanceFieldType")); }
    NumberField* rangeField() { return findIn<NumberField>(m_window, QStringLiteral("distanceFieldRange")); }
    // A character without a record gives an invalid QSize (-1 by -1) instead of a null
    // dereference.
    QSize bitmapSizeOf(const QString& character)
    {
        const DocumentGlyphCache::Record record = recordFor(cache(), character);
        return record ? record->render.image.pixels().size() : QSize();
    }
    // The old text is selected first so that the typed digits replace it; Return then commits the
    // value.
    void typeIntoRange(const QString& text)
    {
        NumberField* field = rangeField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

private Q_SLOTS:
    void init()
    {
        m_window = openStyleFixture();
        QVERIFY(m_window);
        QTest::mouseClick(m_window->toolPanelSegmentControl()->button(MainWindow::AtlasPanel), Qt::LeftButton);
        QVERIFY(settle());
    }
    void cleanup() { closeWindowsUnsaved(); }

    void eachKindStoresItsTokenAsOneNamedStep()
    {
        // A project without the settings: plain glyphs, the default range shown but not editable.
        QVERIFY(!model().modelDictionary().contains(QStringLiteral("distanceFieldType")));
        QComboBox* menu = kindMenu();
        QCOMPARE(menu->currentText(), QStringLiteral("Plain glyphs"));
        QCOMPARE(rangeField()->value(), 4.0);
        QVERIFY(!rangeField()->isEnabled());

        // Each press of Down moves one item on from plain glyphs, so this list also fixes the
        // order of the menu.
        const QStringList tokens{QStringLiteral("sdf"), QStringLiteral("psdf"), QStringLiteral("msdf"),
                                 QStringLiteral("mtsdf")};
        menu->setFocus();
        for (const QString& token : tokens) {
            // Counted anew in every round: neighbouring changes of the kind must not merge into
            // one step.
            const int steps = stack().count();
            QTest::keyClick(menu, Qt::Key_Down);
            QCOMPARE(model().modelDictionary().stringForKey(QStringLiteral("distanceFieldType")), token);
            QCOMPARE(stack().count(), steps + 1);
            QCOMPARE(stack().undoText(), QStringLiteral("Distance Field Type"));
            QVERIFY(rangeField()->isEnabled());
        }
        // Undone to the start: the setting is absent again and the menu says so.
        m_window->setFocus();
        // Four presses made four steps, so it takes four undos to get back to the opened project.
        for (qsizetype i = 0; i < tokens.size(); ++i)
            QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!model().modelDictionary().contains(QStringLiteral("distanceFieldType")));
        QCOMPARE(menu->currentText(), QStringLiteral("Plain glyphs"));
        QVERIFY(!rangeField()->isEnabled());
    }

    void aTokenTheMenuDoesNotKnowShowsWithoutBeingReplaced()
    {
        // The token is put straight into the model, past the menu, which has no such item.
        m_window->document().withoutUndoRegistration(
            [&] { model().setValue(QStringLiteral("distanceFieldType"), QStringLiteral("bsdf")); });
        QCOMPARE(kindMenu()->currentText(), QStringLiteral("bsdf"));
        QCOMPARE(model().modelDictionary().stringForKey(QStringLiteral("distanceFieldType")), QStringLiteral("bsdf"));
    }

    void theRangeTakesWholePixelsFromOneTo64()
    {
        // The range can be edited only once a kind is set. Setting it here leaves no step on the
        // undo stack.
        m_window->document().withoutUndoRegistration(
            [&] { model().setValue(QStringLiteral("distanceFieldType"), QStringLiteral("msdf")); });
        QVERIFY(settle());
        // The bitmap at the default range of 4, kept to measure the growth against.
        const QSize atFour = bitmapSizeOf(QStringLiteral("a"));

        const int steps = stack().count();
        typeIntoRange(QStringLiteral("12"));
        const QVariant stored = model().valueForKey(QStringLiteral("distanceFieldRange"));
        // The field's value is a double, but the setting has to be stored as a 64-bit integer.
        QCOMPARE(stored.typeId(), QMetaType::LongLong);
        QCOMPARE(stored.toLongLong(), 12);
        QCOMPARE(stack().count(), steps + 1);
        QCOMPARE(stack().undoText(), QStringLiteral("Distance Field Range"));
        // The wider range needs more room around the glyph: the live bitmap grows with it.
        QVERIFY(settle());
        // The room lies on both sides of the glyph, so its increase counts twice in the width and
        // twice in the height. The glyph's own size cancels out.
        const int grown = 2 * (distanceFieldRoom(12) - distanceFieldRoom(4));
        QCOMPARE(bitmapSizeOf(QStringLiteral("a")), atFour + QSize(grown, grown));

        // Typing past the bounds stores no range the export refuses; stepping stops at them.
        const auto storedRange = [this] { return model().valueForKey(QStringLiteral("distanceFieldRange")).toLongLong(); };
        // One value above the bounds and two below. Any stored result from 1 to 64 passes, and a
        // failure names the text that was typed.
        for (const char* typed : {"500", "0", "-3"}) {
            typeIntoRange(QLatin1String(typed));
            QVERIFY2(storedRange() >= 1 && storedRange() <= 64, typed);
        }
        typeIntoRange(QStringLiteral("64"));
        QTest::keyClick(rangeField(), Qt::Key_Up);
        QCOMPARE(storedRange(), 64);
        typeIntoRange(QStringLiteral("1"));
        QTest::keyClick(rangeField(), Qt::Key_Down);
        QCOMPARE(storedRange(), 1);
    }

    void theLiveGlyphIsTheField()
    {
        clickCheckBox(findIn<QCheckBox>(m_window, QStringLiteral("outline")));
        QVERIFY(settle());
        kindMenu()->setFocus();
        // Down three times from plain glyphs passes sdf and psdf and ends at msdf.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(kindMenu(), Qt::Key_Down);
        QCOMPARE(model().modelDictionary().stringForKey(QStringLiteral("distanceFieldType")), QStringLiteral("msdf"));
        QVERIFY(settle());
        const DocumentGlyphCache::Record record = recordFor(cache(), QStringLiteral("a"));
        QVERIFY(record);
        // A reference into the record, which therefore has to stay in scope. QImage compares
        // images of different formats as unequal, hence the conversion of the shown pixels below.
        const QImage& field = record->render.fieldImage;
        QVERIFY(!field.isNull());
        // The styled glyph (its fill and outline) is gone: the shown pixels are the field's.
        QCOMPARE(record->render.image.pixels().convertToFormat(QImage::Format_RGBA8888), field);
        // The field's room around the glyph holds its far outside.
        QCOMPARE(field.pixelColor(0, 0), distanceFieldFarOutside(DistanceFieldType::Msdf));
    }
};

LK_REGISTER_QT_TEST(DistanceFieldControlsTest);
#include "DistanceFieldControlsTest.moc"
