// The colour panel as the user meets it: where the dialog opens, and what a pick stores.
#include "render/widgets/StyleFixture.h"

#include "render/widgets/ColorConversion.h"
#include "render/widgets/QMColorWell.h"

#include <QColorDialog>

using namespace lk;
using namespace lk::test;

// Opens a styled project window for each test, clicks the well of the atlas background to bring up
// the colour dialog, and compares what the model stores with what was picked. The background
// starts out transparent, and the tests tell a click on a mere hue, which should come in opaque,
// from an opacity chosen on purpose, which is kept. The dialog is looked up by name at each use
// and exists only once the well has been clicked.
class ColorPanelTest : public QObject {
    Q_OBJECT

private:
    MainWindow* m_window = nullptr;

    QColorDialog* colorPanel() { return m_window->findChild<QColorDialog*>(QStringLiteral("colorPanel")); }
    Color background() { return setting(m_window, QStringLiteral("textureAtlasBackgroundColor")).value<Color>(); }
    void openBackgroundWell()
    {
        QTest::mouseClick(findIn<QMColorWell>(m_window, QStringLiteral("textureAtlasBackgroundColorWell")), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        m_window = openStyleFixture();
        QVERIFY(m_window);
    }

    void cleanup() { closeWindowsUnsaved(); }

    void aColourClickedForTheTransparentBackgroundComesInOpaque()
    {
        QCOMPARE(background().alpha, 0.0);
        openBackgroundWell();
        // A click in the brightness strip leaves the dialog's opacity where the well had it: at 0.
        QWidget* brightness = nullptr;
        // The strip is a private class of Qt, so it can only be recognised by its class name;
        // matching the end allows for a Qt built in a namespace.
        for (QWidget* child : colorPanel()->findChildren<QWidget*>())
            if (QByteArray(child->metaObject()->className()).endsWith("QColorLuminancePicker"))
                brightness = child;
        QVERIFY(brightness);
        QTest::mouseClick(brightness, Qt::LeftButton, {}, QPoint(brightness->width() / 2, brightness->height() / 4));
        const Color stored = background();
        QCOMPARE(stored.alpha, 1.0);
        // The dialog shows what was stored, so the next pick starts from it.
        QCOMPARE(colorPanel()->currentColor().rgba(), toQColor(stored).rgba());
    }

    void anOpacityPickedForTheTransparentBackgroundIsKept_data()
    {
        QTest::addColumn<QColor>("picked");
        // 51 of 255 is an opacity of 0.2, and the 102 below is 0.4. The first row keeps the colour
        // black, so opacity is all that changes.
        QTest::newRow("opacity raised") << QColor(0, 0, 0, 51);
        QTest::newRow("translucent hue") << QColor(0, 0, 255, 102);
    }

    void anOpacityPickedForTheTransparentBackgroundIsKept()
    {
        QFETCH(QColor, picked);
        openBackgroundWell();
        colorPanel()->setCurrentColor(picked);
        QCOMPARE(toQColor(background()).rgba(), picked.rgba());
    }

    void anOpaqueColourLoweredToNothingStaysTransparent()
    {
        openBackgroundWell();
        colorPanel()->setCurrentColor(QColor(255, 0, 0, 255));
        // The stored colour has to be opaque before the next step: going down to alpha 0 is then a
        // choice of the user, and must not be turned back to opaque like a hue picked on a
        // transparent background.
        QCOMPARE(background().alpha, 1.0);
        colorPanel()->setCurrentColor(QColor(255, 0, 0, 0));
        QCOMPARE(toQColor(background()).rgba(), QColor(255, 0, 0, 0).rgba());
    }
};

LK_REGISTER_QT_TEST(ColorPanelTest);

#include "ColorPanelTest.moc"
