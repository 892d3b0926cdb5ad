// Every control of the style and atlas panels edits its own setting through the Model, one undo
// step each with a name in words; number fields step with the arrow keys and refuse text that is
// no number.
#include "render/widgets/StyleFixture.h"

#include "render/widgets/QMColorWell.h"
#include "render/widgets/ColorConversion.h"
#include "workspace/controls/SegmentControl.h"
#include "workspace/controls/SettingControls.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QWheelEvent>

using namespace lk;
using namespace lk::test;

// The sweep over both panels rests on operate(), which works one control according to its type and
// checks the result. The other tests take the number fields, the wheel and viewing mode one at a
// time.
class StyleControlsTest : public QObject {
    Q_OBJECT

private:
    MainWindow* m_window = nullptr;

    Model& model() { return m_window->document().model(); }
    QUndoStack& stack() { return m_window->document().undoStack(); }

    // Goes through the segment button, as a user would. The sweep skips controls that are not
    // visible, so the panel really has to be on screen.
    void showToolPanel(int panel)
    {
        QTest::mouseClick(m_window->toolPanelSegmentControl()->button(panel), Qt::LeftButton);
        QCOMPARE(m_window->toolPanelShown(), panel);
    }

    // Presses the control the way a user would and checks that its setting, and nothing else,
    // changed as one step named after it.
    void operate(QWidget* control, const QString& key)
    {
        const SettingsDictionary before = model().modelDictionary();
        const int steps = stack().count();
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            clickCheckBox(box);
            QCOMPARE(model().modelDictionary().boolValueForKey(key), !before.boolValueForKey(key));
        } else if (auto* menu = qobject_cast<QComboBox*>(control)) {
            menu->setFocus();
            // On the last item Down would change nothing, so the step goes up there, and a stored
            // index is expected to fall by 1 instead of rising by 1.
            const bool last = menu->currentIndex() == menu->count() - 1;
            QTest::keyClick(menu, last ? Qt::Key_Up : Qt::Key_Down);
            // A menu of tokens stores the item's token, a menu of names the name, the others the
            // item's index.
            if (menu->currentData().typeId() == QMetaType::QString)
                QCOMPARE(model().modelDictionary().stringForKey(key), menu->currentData().toString());
            else if (before.value(key).typeId() == QMetaType::QString)
                QCOMPARE(model().modelDictionary().stringForKey(key), menu->currentText());
            else
                QCOMPARE(model().modelDictionary().intValueForKey(key), before.intValueForKey(key) + (last ? -1 : 1));
        } else if (auto* field = qobject_cast<NumberField*>(control)) {
            // From the value shown: an absent setting may show a default other than 0.
            const double expected = field->value() + field->singleStep();
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Up);
            // Compared with a tolerance because decimal fields step by 0.1, which a double holds
            // only approximately. The failure message is the key, since the sweep sends many
            // fields through this one line.
            QVERIFY2(std::abs(model().modelDictionary().doubleValueForKey(key) - expected) < 1e-6, qPrintable(key));
        } else if (auto* well = qobject_cast<QMColorWell*>(control)) {
            QTest::mouseClick(well, Qt::LeftButton);
            auto* panel = m_window->findChild<QColorDialog*>(QStringLiteral("colorPanel"));
            QVERIFY(panel && panel->isVisible());
            // Picks whichever of two colours the panel does not already show: setting the current
            // colour again would be no change, and the step count below would fail.
            const QColor picked = panel->currentColor() == QColor(10, 200, 30) ? QColor(200, 10, 30) : QColor(10, 200, 30);
            panel->setCurrentColor(picked);
            QCOMPARE(model().modelDictionary().objectForKey<Color>(key), fromQColor(picked));
        } else {
            // A new kind of control collected by the sweep needs a branch above; without one it
            // fails here.
            QFAIL(qPrintable(QStringLiteral("no way to operate ") + key));
        }
        QCOMPARE(stack().count(), steps + 1);
        // The Edit menu shows words, never the key: "Undo Outline Width".
        const QString name = stack().undoText();
        // The pattern finds a small letter followed at once by a capital, the mark of a key:
        // outlineWidth matches at "eW", Outline Width does not. The underscore test catches keys
        // such as textureAtlasViewSize_width.
        QVERIFY2(name != key && name.at(0).isUpper() && !name.contains(QLatin1Char('_'))
                     && !QRegularExpression(QStringLiteral("[a-z][A-Z]")).match(name).hasMatch(),
                 qPrintable(key + QStringLiteral(": ") + name));
        // Nothing but the control's own setting moved.
        SettingsDictionary after = model().modelDictionary();
        // The control's own key is put back to its old state, after which both dictionaries must
        // be equal. A key that was absent has to be removed, not set to some default, or the extra
        // entry would make them differ.
        if (before.contains(key))
            after.setValue(key, before.value(key));
        else
            after.remove(key);
        QVERIFY2(after == before, qPrintable(key));
    }

    // Colour wells carry their key in settingKey(); for the other controls the object name is the
    // key, so renaming one in its panel breaks the lookup here and the findIn calls below.
    static QString keyOf(QWidget* control)
    {
        if (auto* well = qobject_cast<QMColorWell*>(control))
            return well->settingKey();
        return control->objectName();
    }

private Q_SLOTS:
    void init()
    {
        m_window = openStyleFixture();
        QVERIFY(m_window);
    }

    void cleanup() { closeWindowsUnsaved(); }

    void everyControlOfTheStyleAndAtlasPanelsEditsItsSetting()
    {
        // Some controls show or take input only under other settings: each pass sets a state and
        // works every control that is on screen and enabled in it and has not been worked yet.
        const QList<QVariantMap> states{
            {},
            {{QStringLiteral("fillType"), qint64(1)},
             {QStringLiteral("fill"), true},
             {QStringLiteral("outlineFillType"), qint64(1)},
             {QStringLiteral("outline"), true},
             {QStringLiteral("autoSizeTextureAtlas"), false},
             {QStringLiteral("fixedWidthGlyphs"), true},
             {QStringLiteral("substituteGlyphs"), true},
             {QStringLiteral("manualFontSubstitution"), true}},
            // The substitution font's menu once its switch has been worked (which turned it off).
            {{QStringLiteral("fillType"), qint64(2)},
             {QStringLiteral("substituteGlyphs"), true},
             {QStringLiteral("manualFontSubstitution"), true}},
            {{QStringLiteral("fillType"), qint64(0)},
             {QStringLiteral("outlineFillType"), qint64(0)},
             {QStringLiteral("autoSizeTextureAtlas"), true}},
        };
        // Keyed by setting, not by control, and kept across states and panels: two controls for
        // one key count as one, and a key is operated once.
        QSet<QString> worked;
        QStringList all;
        for (int panel : {MainWindow::StylePanel, MainWindow::AtlasPanel}) {
            showToolPanel(panel);
            QWidget* root = m_window->findChild<QWidget*>(panel == MainWindow::StylePanel ? QStringLiteral("stylePanel")
                                                                                          : QStringLiteral("atlasPanel"));
            QVERIFY(root);
            QList<QWidget*> controls;
            // findChildren goes through the whole tree and returns hidden widgets too, so the key
            // list also holds controls that no state brings up, and the check after the loops can
            // name them.
            for (QWidget* child : root->findChildren<QWidget*>()) {
                if (qobject_cast<QCheckBox*>(child) || qobject_cast<QComboBox*>(child) ||
                    qobject_cast<NumberField*>(child) || qobject_cast<QMColorWell*>(child))
                    controls.append(child);
            }
            for (QWidget* control : controls)
                all.append(keyOf(control));
            for (const QVariantMap& state : states) {
                // The states are set outside the undo history so that only the controls add steps.
                // They build on each other: a key that a state does not name keeps what the last
                // state or the last operated control left in it.
                m_window->document().withoutUndoRegistration([&] {
                    for (auto it = state.begin(); it != state.end(); ++it)
                        model().setValue(it.key(), it.value());
                });
                for (QWidget* control : controls) {
                    const QString key = keyOf(control);
                    // Visibility is asked for each control in turn because working an earlier one
                    // can change it: in the second pass operating manualFontSubstitution turns it
                    // off, and the font menu that depends on it may have to wait for the third
                    // state.
                    if (worked.contains(key) || !control->isVisible() || !control->isEnabled())
                        continue;
                    operate(control, key);
                    // A failed check inside operate() returns from operate() alone, so the sweep
                    // has to ask whether to stop.
                    if (QTest::currentTestFailed())
                        return;
                    worked.insert(key);
                }
            }
        }
        all.removeDuplicates();
        // These keys come from the panels themselves, so this finds controls that no state reaches
        // but cannot notice one that is gone from its panel; the fixed list of keys below does
        // that.
        for (const QString& key : all)
            QVERIFY2(worked.contains(key), qPrintable(key + QStringLiteral(" was never on screen and enabled")));
        // The whole set of settings the panels edit.
        for (const char* key : {"fill", "fillType", "fillColor", "fillAngle", "fillImageScale", "fillSmoothness",
                                "outline", "outlineStyle", "outlineWidth", "outlineJoinStyle", "outlineMitreLimit",
                                "outlineSmoothness", "outlineFillType", "outlineColor", "outlineAngle", "shadow",
                                "shadowOffsetX", "shadowOffsetY", "shadowBlurRadius", "shadowColor", "innerShadow",
                                "innerShadowOffsetX", "innerShadowOffsetY", "innerShadowBlurRadius",
                                "innerShadowColor", "glyphPadding", "textureAtlasSpacing",
                                "textureAtlasBackgroundColor", "textureAntiAliasing", "nonTransparentGlyphs",
                                "autoSizeTextureAtlas", "npotTexture", "textureAtlasViewSize_width",
                                "textureAtlasViewSize_height", "fixedWidthGlyphs", "glyphFixedWidth",
                                "adjustPaddingMetrics", "outlineAdjustsMetrics", "gposKerning", "fontXAdvanceDelta",
                                "fontXOffsetDelta", "fontYOffsetDelta", "substituteGlyphs", "manualFontSubstitution",
                                "subFontTitle", "showAllBounds", "showSubstitutedGlyphs", "distanceFieldType",
                                "distanceFieldRange"})
            QVERIFY2(worked.contains(QString::fromLatin1(key)), key);
    }

    void numberFieldsStepWithTheArrowKeysAndRefuseWhatIsNoNumber()
    {
        auto* padding = findIn<NumberField>(m_window, QStringLiteral("glyphPadding"));
        auto* width = findIn<NumberField>(m_window, QStringLiteral("outlineWidth"));
        auto* offset = findIn<NumberField>(m_window, QStringLiteral("shadowOffsetX"));
        const auto stored = [this](const char* key) { return model().modelDictionary().doubleValueForKey(QLatin1String(key)); };
        const auto press = [](NumberField* field, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            field->setFocus();
            QTest::keyClick(field, key, modifiers);
        };

        // Whole numbers step by 1 and 5, decimals by 0.1 and 1; only signed fields go below 0.
        const int steps = stack().count();
        // The fixture starts at 1: Up gives 2, and Shift+Up adds 5, which makes 7.
        press(padding, Qt::Key_Up);
        press(padding, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(stored("glyphPadding"), 7.0);
        QCOMPARE(model().valueForKey(QStringLiteral("glyphPadding")).typeId(), QMetaType::LongLong);
        QCOMPARE(stack().count(), steps + 1); // steps one after another are one undo step
        // 7 goes to 2 and then, instead of to -3, to 0: this field takes no negative values.
        press(padding, Qt::Key_Down, Qt::ShiftModifier);
        press(padding, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(stored("glyphPadding"), 0.0);

        press(width, Qt::Key_Up);
        QVERIFY(std::abs(stored("outlineWidth") - 2.1) < 1e-9);
        press(width, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(std::abs(stored("outlineWidth") - 1.1) < 1e-9);
        // Set directly in the model to less than one step, so that Down would reach -0.05 and has
        // to stop at 0.
        model().setValue(QStringLiteral("outlineWidth"), QVariant::fromValue(0.05));
        press(width, Qt::Key_Down);
        QCOMPARE(stored("outlineWidth"), 0.0);

        press(offset, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(stored("shadowOffsetX"), -5.0);

        // Typed text is stored when editing ends; text that is no number changes nothing.
        const int before = stack().count();
        padding->setFocus();
        // Selecting all makes the typed text replace the old. The refused text leaves the stored 0
        // alone, and no undo step is made even though Return ends the editing.
        padding->selectAll();
        QTest::keyClicks(padding, QStringLiteral("abc"));
        QTest::keyClick(padding, Qt::Key_Return);
        QCOMPARE(stored("glyphPadding"), 0.0);
        QCOMPARE(stack().count(), before);
        padding->selectAll();
        QTest::keyClicks(padding, QStringLiteral("12"));
        QTest::keyClick(padding, Qt::Key_Return);
        QCOMPARE(stored("glyphPadding"), 12.0);
        QCOMPARE(stack().count(), before + 1);

        // Undo shows in the field (the window's undo: a focused field keeps Ctrl+Z for its text).
        padding->clearFocus();
        QTest::keyClick(m_window, Qt::Key_Z, Qt::ControlModifier);
        // Read from the field, not from the model: the field must have gone back to the 0 that was
        // stored before 12 was typed.
        QCOMPARE(padding->value(), 0.0);
    }

    void aWheelTurnedToScrollThePanelChangesNoSetting()
    {
        const SettingsDictionary before = model().modelDictionary();
        m_window->setFocus();
        for (const char* name : {"outlineFillType", "fillType", "glyphPadding", "outlineWidth"}) {
            auto* control = findIn<QWidget>(m_window, QLatin1String(name));
            QVERIFY(control && !control->hasFocus());
            const QPointF middle = control->rect().center();
            // An angle of -120 is one notch of a common mouse wheel, turned down. The event is
            // built by hand and sent directly, so it is handled before sendEvent returns and its
            // accepted flag can be read.
            QWheelEvent wheel(middle, control->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(control, &wheel);
            QVERIFY2(!wheel.isAccepted(), name); // it goes on to the scroll area
        }
        QVERIFY(model().modelDictionary() == before);
        QCOMPARE(stack().count(), 0);
    }

    void anOlderVersionOpenForViewingIsNotEdited()
    {
        m_window->document().setViewingMode(true);
        auto* box = findIn<QCheckBox>(m_window, QStringLiteral("outline"));
        auto* menu = findIn<QComboBox>(m_window, QStringLiteral("outlineStyle"));
        auto* field = findIn<NumberField>(m_window, QStringLiteral("outlineWidth"));
        clickCheckBox(box);
        menu->setFocus();
        // The fixture's style is item 2, so Up has somewhere to go, and an unchanged index means
        // that the menu refused it. In the same way Up would take the width from 2.0 to 2.1.
        QTest::keyClick(menu, Qt::Key_Up);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Up);
        // The controls are checked as well as the stack: a widget that changed its own display
        // without storing anything would show a setting the document does not have.
        QCOMPARE(stack().count(), 0);
        QVERIFY(!box->isChecked());
        QCOMPARE(menu->currentIndex(), 2);
        QCOMPARE(field->value(), 2.0);
    }
};

LK_REGISTER_QT_TEST(StyleControlsTest);

#include "StyleControlsTest.moc"
