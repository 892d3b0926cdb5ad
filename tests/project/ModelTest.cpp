/*
 * Drives lk::Model through a real QUndoStack and checks that stored values, undo steps and change
 * signals agree after edits, undos and redos. The fixture's slots append each signal to a vector,
 * so a test can compare the order of the announcements with their old and new values. Fixture
 * tests begin with glyphPadding at 1 and an empty stack. The last test builds a model without a
 * stack, to see how metrics of an unexpected type are read and then overwritten.
 */
#include "project/Model.h"

#include <QUndoStack>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

using Change = std::tuple<QString, QVariant, QVariant>;

struct ModelFixture : ::testing::Test {
    // Declared before the model, which is given its address: members are built in this order and
    // destroyed in reverse, so the stack outlives the model.
    QUndoStack stack;
    // The one setting present at the start, so that an undo has an old value to return to. The
    // other keys used below begin absent.
    lk::Model model{&stack, lk::SettingsDictionary(QVariantMap{{QStringLiteral("glyphPadding"), qint64(1)}})};
    std::vector<Change> changes;
    std::vector<Change> metricChanges;

    void SetUp() override
    {
        QObject::connect(&model, &lk::Model::valueChanged, [this](const QString& key, const QVariant& o, const QVariant& n) {
            changes.emplace_back(key, o, n);
        });
        // This signal carries no old value, so the middle slot stays an invalid QVariant.
        // Character and key are joined, as in "a/xAdvanceDelta", to fit the same tuple.
        QObject::connect(&model, &lk::Model::metricValueChanged,
                         [this](const QString& character, const QString& key, const QVariant& value) {
                             metricChanges.emplace_back(character + QLatin1Char('/') + key, QVariant(), value);
                         });
    }
};

TEST_F(ModelFixture, ChangesAreUndoStepsNamedInWords)
{
    model.setValue(QStringLiteral("glyphPadding"), qint64(4));
    EXPECT_EQ(model.valueForKey(QStringLiteral("glyphPadding")), QVariant(qint64(4)));
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Padding"));

    stack.undo();
    EXPECT_EQ(model.valueForKey(QStringLiteral("glyphPadding")), QVariant(qint64(1)));
    stack.redo();
    EXPECT_EQ(model.valueForKey(QStringLiteral("glyphPadding")), QVariant(qint64(4)));

    // Undo and redo are announced just as edits are: 1 to 4 for the edit, 4 to 1 for the undo, 1
    // to 4 again for the redo.
    const std::vector<Change> expected{{QStringLiteral("glyphPadding"), qint64(1), qint64(4)},
                                       {QStringLiteral("glyphPadding"), qint64(4), qint64(1)},
                                       {QStringLiteral("glyphPadding"), qint64(1), qint64(4)}};
    EXPECT_EQ(changes, expected);
}

TEST_F(ModelFixture, ContinuousEditsOfOneSessionAreOneStepPerKey)
{
    const QString padding = QStringLiteral("glyphPadding");
    const QString spacing = QStringLiteral("textureAtlasSpacing");
    const quint64 session = lk::Model::newContinuousSession();
    model.setValue(padding, qint64(2), session);
    model.setValue(padding, qint64(3), session);
    EXPECT_EQ(stack.count(), 1);
    // Another key, another session or a plain change each start a step of their own, and a
    // continuous edit never swallows the plain change before it.
    model.setValue(spacing, qint64(5), session);
    model.setValue(padding, qint64(4), lk::Model::newContinuousSession());
    model.setValue(padding, qint64(6));
    // Session and key match the first step, but the plain change to 6 now lies on top of the
    // stack, so this becomes the fifth step.
    model.setValue(padding, qint64(7), session);
    EXPECT_EQ(stack.count(), 5);

    // The four undos take back 7, 6, 4 and the spacing, which leaves padding at 3. The fifth goes
    // straight to 1, which shows that 2 and 3 were folded into one step that kept the first old
    // value.
    for (int i = 0; i < 4; ++i)
        stack.undo();
    EXPECT_EQ(model.valueForKey(padding), QVariant(qint64(3)));
    stack.undo();
    EXPECT_EQ(model.valueForKey(padding), QVariant(qint64(1)));
}

TEST_F(ModelFixture, EmptyValuesKeepTheOldValueAndRemovingIsItsOwnStep)
{
    // A control that gives no value (a cleared well, a family without a font) must not turn the
    // setting into the number 0: the generator would then find no colour, picture or font.
    EXPECT_FALSE(model.setValue(QStringLiteral("glyphPadding"), QVariant()));
    // This variant has a type, so isValid() is true for it; the refusal has to cover null values
    // as well as invalid ones.
    EXPECT_FALSE(model.setValue(QStringLiteral("currentFont"), QVariant::fromValue(nullptr)));
    EXPECT_EQ(model.valueForKey(QStringLiteral("glyphPadding")), QVariant(qint64(1)));
    EXPECT_FALSE(model.modelDictionary().contains(QStringLiteral("currentFont")));
    EXPECT_EQ(stack.count(), 0);
    EXPECT_TRUE(changes.empty());

    model.removeValueForKey(QStringLiteral("glyphPadding"));
    model.removeValueForKey(QStringLiteral("fillImage")); // absent already: no step
    EXPECT_FALSE(model.modelDictionary().contains(QStringLiteral("glyphPadding")));
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Padding"));
    stack.undo();
    EXPECT_EQ(model.valueForKey(QStringLiteral("glyphPadding")), QVariant(qint64(1)));
}

TEST_F(ModelFixture, UndoingTheFirstChangeOfAKeyLeavesItAbsent)
{
    model.setValue(QStringLiteral("innerShadow"), false);
    stack.undo();
    // innerShadow's mere presence changes how shadows are drawn, so undo must take it away again.
    EXPECT_FALSE(model.modelDictionary().contains(QStringLiteral("innerShadow")));
    // The invalid QVariant in the last place is how the signal says that the key is now absent.
    EXPECT_EQ(changes.back(), (Change{QStringLiteral("innerShadow"), false, QVariant()}));
}

TEST_F(ModelFixture, WithRegistrationOffChangesAreStoredAndAnnouncedOnly)
{
    model.setUndoRegistrationEnabled(false);
    model.setValue(QStringLiteral("glyphPadding"), qint64(2));
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(model.valueForKey(QStringLiteral("glyphPadding")), QVariant(qint64(2)));
    EXPECT_EQ(changes.size(), 1u);

    // A null stack is allowed: the value is stored and no step is recorded.
    lk::Model withoutStack(nullptr);
    withoutStack.setValue(QStringLiteral("fill"), true);
    EXPECT_EQ(withoutStack.valueForKey(QStringLiteral("fill")), QVariant(true));
}

TEST_F(ModelFixture, MetricValuesLiveInTheCharactersEntry)
{
    const QString a = QStringLiteral("a");
    const QString advance = QStringLiteral("xAdvanceDelta");

    // An invalid value is refused before the glyphMetrics entry is made, so the call leaves no
    // empty entry behind.
    model.setMetricValue(QVariant(), a, advance, true);
    EXPECT_FALSE(model.modelDictionary().contains(QStringLiteral("glyphMetrics")));
    EXPECT_EQ(stack.count(), 0);

    // Without undo: stored (the entry made on the way), no step.
    model.setMetricValue(qint64(3), a, advance, false);
    EXPECT_EQ(model.metricValueForCharacter(a, advance), QVariant(qint64(3)));
    EXPECT_EQ(stack.count(), 0);

    model.setMetricValue(qint64(5), a, advance, true);
    model.setMetricValue(true, a, QStringLiteral("manualImage"), true);
    EXPECT_EQ(model.metricsForCharacter(a),
              (QVariantMap{{advance, qint64(5)}, {QStringLiteral("manualImage"), true}}));
    ASSERT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Glyph Picture"));

    // The two undos remove manualImage and then take the advance from 5 back to 3. The 3 was
    // written without a step, so undo cannot go behind it.
    stack.undo();
    stack.undo();
    EXPECT_EQ(model.metricsForCharacter(a), (QVariantMap{{advance, qint64(3)}}));
    EXPECT_EQ(metricChanges.back(), (Change{QStringLiteral("a/xAdvanceDelta"), QVariant(), qint64(3)}));
    // Three accepted writes (3, 5 and true) and two undos make five signals; the refused write at
    // the top announced nothing.
    EXPECT_EQ(metricChanges.size(), 5u);
    EXPECT_TRUE(model.metricsForCharacter(QStringLiteral("b")).isEmpty());
    EXPECT_FALSE(model.metricValueForCharacter(QStringLiteral("b"), advance).isValid());
}

TEST(Model, MetricsOfTheWrongShapeReadAsNone)
{
    // The entry for "a" is the number 7 where a map of metrics belongs. It reads as an empty map,
    // and the write below puts a usable map in its place.
    lk::Model model(nullptr, lk::SettingsDictionary(QVariantMap{
                                 {QStringLiteral("glyphMetrics"), QVariantMap{{QStringLiteral("a"), qint64(7)}}}}));
    EXPECT_TRUE(model.metricsForCharacter(QStringLiteral("a")).isEmpty());
    model.setMetricValue(qint64(1), QStringLiteral("a"), QStringLiteral("yOffsetDelta"), true);
    EXPECT_EQ(model.metricValueForCharacter(QStringLiteral("a"), QStringLiteral("yOffsetDelta")), QVariant(qint64(1)));
}

} // namespace
