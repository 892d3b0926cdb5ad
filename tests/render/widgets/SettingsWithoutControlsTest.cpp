// The settings that once had no control: substitution of missing glyphs and its font, the atlas
// view's marks, the deltas added to every glyph, and the font size beside the family. Each control
// makes one named step and the atlas follows at once.
#include "render/widgets/StyleFixture.h"
#include "workspace/GlyphCacheTestSupport.h"

#include "fonts/DocumentFonts.h"
#include "fonts/widgets/FontListPanel.h"
#include "platform/FontService.h"
#include "workspace/controls/SegmentControl.h"
#include "workspace/controls/SettingControls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QToolButton>

using namespace lk;
using namespace lk::test;

// Works the atlas panel's controls and the font size field by clicks and typed keys, and checks
// that the setting, the undo text and the glyph cache agree. The cache works behind the event
// loop, so a test waits until it is idle before it reads a record or takes a count as its
// baseline. The counts of renders and redraws tell a mere repaint from glyphs rendered anew.
// Starting values that are no user's step are set with undo registration off.
class SettingsWithoutControlsTest : public QObject {
    Q_OBJECT

private:
    MainWindow* m_window = nullptr;

    DocumentGlyphCache& cache() { return m_window->document().glyphCache(); }
    Model& model() { return m_window->document().model(); }
    QString undoText() const { return m_window->actions().undo->text(); }
    // A control is found by the same string that is its setting's key in the model, so one key
    // serves for both.
    template <typename T>
    T* control(const QString& key) { return findIn<T>(m_window, key); }
    // Selects all by Ctrl+A, so it works with any widget that takes text and needs no NumberField.
    // Return commits the value.
    void typeInto(QWidget* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

private Q_SLOTS:
    void init()
    {
        m_window = openStyleFixture();
        QVERIFY(m_window);
        QTest::mouseClick(m_window->toolPanelSegmentControl()->button(MainWindow::AtlasPanel), Qt::LeftButton);
    }
    void cleanup() { closeWindowsUnsaved(); }

    void substitutionAndItsFontAreChosenInTheAtlasPanel()
    {
        // Liberation Sans has no snowman; DejaVu has one.
        m_window->document().withoutUndoRegistration([&] {
            model().setValue(QStringLiteral("currentFont"),
                             QVariant::fromValue(FontService::fontWithName(QStringLiteral("Liberation Sans"), 24)));
            DocumentFonts::of(m_window->document()).selectCharactersInString(QStringLiteral("A\u2603"));
            // Both switches are set to off because a click only toggles: from here the first click
            // is sure to turn them on.
            model().setValue(QStringLiteral("substituteGlyphs"), false);
            model().setValue(QStringLiteral("manualFontSubstitution"), false);
        });
        QVERIFY(waitUntilIdle(cache()));
        // Looks the record up at each call, since a record kept from before a change would show
        // the old glyph.
        const auto snowman = [this] { return recordFor(cache(), QStringLiteral("\u2603")); };
        // Without substitution the character still has a record, but with glyph 0, the font's
        // glyph for missing characters.
        QVERIFY(snowman() && !snowman()->source.substitute && snowman()->source.glyph == 0);
        auto* manual = control<QCheckBox>(QStringLiteral("manualFontSubstitution"));
        auto* font = control<QComboBox>(QStringLiteral("subFontTitle"));
        // The controls depend on each other in a chain: substitution enables the one-font switch,
        // and that switch enables the font menu.
        QVERIFY(!manual->isEnabled() && !font->isEnabled());

        clickCheckBox(control<QCheckBox>(QStringLiteral("substituteGlyphs")));
        QCOMPARE(undoText(), QStringLiteral("&Undo Substitute Missing Glyphs"));
        QVERIFY(waitUntilIdle(cache()));
        QVERIFY(snowman()->source.substitute && snowman()->source.glyph != 0);
        QVERIFY(!snowman()->render.image.isNull());

        QVERIFY(manual->isEnabled());
        clickCheckBox(manual);
        QCOMPARE(undoText(), QStringLiteral("&Undo Substitution From One Font"));
        QVERIFY(font->isEnabled());
        QTest::mouseClick(font, Qt::LeftButton);
        QAbstractItemView* list = font->view();
        // The list may appear only after the click has returned, so it is given up to two seconds.
        QVERIFY(QTest::qWaitFor([list] { return list->isVisible(); }, 2000));
        const QModelIndex mono = list->model()->index(font->findText(QStringLiteral("DejaVu Sans Mono")), 0);
        // The row has to be scrolled into view, or its rectangle would lie outside the part of the
        // list that can be clicked.
        list->scrollTo(mono);
        // A release right after the press that opened the list is taken as that press's end.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(mono).center());
        QCOMPARE(model().modelDictionary().stringForKey(QStringLiteral("subFontTitle")), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(undoText(), QStringLiteral("&Undo Substitution Font"));
        QVERIFY(waitUntilIdle(cache()));
        // The glyph now comes from the chosen font and no longer from one picked automatically.
        QCOMPARE(snowman()->source.currentFont.familyName(), QStringLiteral("DejaVu Sans Mono"));

        // Undo goes back step by step, and the atlas with it.
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        // Three undos for three steps: the font, the one-font switch, then substitution itself.
        // The record shows it only after the cache has caught up.
        QVERIFY(waitUntilIdle(cache()));
        QVERIFY(!snowman()->source.substitute);
        QVERIFY(!manual->isEnabled());
    }

    void theViewsMarksRedrawAndTheFontWideDeltasRenderNothing()
    {
        // Rendering left over from opening the window would otherwise be counted against the first
        // check box.
        QVERIFY(waitUntilIdle(cache()));
        for (const char* key : {"showAllBounds", "showSubstitutedGlyphs"}) {
            const DocumentGlyphCache::Activity before = cache().activity();
            // The old value is read and its opposite expected, so the test does not depend on how
            // the setting starts.
            const bool was = model().modelDictionary().boolValueForKey(QLatin1String(key));
            clickCheckBox(control<QCheckBox>(QLatin1String(key)));
            QCOMPARE(model().modelDictionary().boolValueForKey(QLatin1String(key)), !was);
            QVERIFY2(cache().activity().atlasRedraws > before.atlasRedraws, key);
            // The marks are a matter of drawing the atlas: it is redrawn at least once, but no
            // glyph is rendered again.
            QCOMPARE(cache().activity().renders, before.renders);
        }
        QCOMPARE(undoText(), QStringLiteral("&Undo Mark Substituted Glyphs"));

        const struct {
            const char* key;
            const char* step;
        } deltas[] = {
            {"fontXAdvanceDelta", "&Undo Advance of All Glyphs"},
            {"fontXOffsetDelta", "&Undo X Offset of All Glyphs"},
            {"fontYOffsetDelta", "&Undo Y Offset of All Glyphs"},
        };
        // The deltas change a glyph's numbers and not its pixels, so the count of renders must
        // stay the same. The typed minus sign also shows that negative values are taken.
        for (const auto& delta : deltas) {
            const DocumentGlyphCache::Activity before = cache().activity();
            typeInto(control<NumberField>(QLatin1String(delta.key)), QStringLiteral("-3"));
            QCOMPARE(model().modelDictionary().intValueForKey(QLatin1String(delta.key)), -3);
            QCOMPARE(undoText(), QLatin1String(delta.step));
            QCOMPARE(cache().activity().renders, before.renders);
        }
    }

    void theFontSizeIsTypedBesideTheFace()
    {
        auto* panel = m_window->findChild<FontListPanel*>();
        QVERIFY(panel && panel->sizeField()->isVisible());
        QCOMPARE(panel->sizeField()->value(), model().modelDictionary().doubleValueForKey(QStringLiteral("currentFontSize")));
        typeInto(panel->sizeField(), QStringLiteral("40"));
        QCOMPARE(model().modelDictionary().doubleValueForKey(QStringLiteral("currentFontSize")), 40.0);
        // One typed size has to reach two settings, the size itself and the font that carries it.
        QCOMPARE(model().modelDictionary().objectForKey<Font>(QStringLiteral("currentFont"))->pointSize(), 40.0);
        QCOMPARE(undoText(), QStringLiteral("&Undo Font Size"));
        QVERIFY(waitUntilIdle(cache()));
        QCOMPARE(cache().currentFont().pointSize(), 40.0);

        // Below the smallest size: refused with a reason, the size stays.
        typeInto(panel->sizeField(), QStringLiteral("2"));
        QMessageBox* alert = nullptr;
        // Polls for up to two seconds and keeps the alert it finds in the variable, for the checks
        // that follow.
        QVERIFY(QTest::qWaitFor([&] { return (alert = m_window->findChild<QMessageBox*>()) && alert->isVisible(); }, 2000));
        QVERIFY(alert->text().contains(QStringLiteral("from 4 to 1000")));
        alert->close();
        QCOMPARE(model().modelDictionary().doubleValueForKey(QStringLiteral("currentFontSize")), 40.0);
        // The field goes back to 40 and does not keep the refused 2.
        QCOMPARE(panel->sizeField()->value(), 40.0);

        // Bigger from the menu shows in the field.
        QTest::keyClick(m_window, Qt::Key_Greater, Qt::ControlModifier);
        // The menu command goes one point up from the 40 that the refusal left in place.
        QCOMPARE(panel->sizeField()->value(), 41.0);
    }
};

LK_REGISTER_QT_TEST(SettingsWithoutControlsTest);
#include "SettingsWithoutControlsTest.moc"
