// The Window menu with two projects open: it lists both windows, marks the one in front, and
// brings the other to the front; the second window does not open on top of the first.
#include "workspace/WorkspaceTestSupport.h"

#include "workspace/window/MainWindow.h"
#include "workspace/window/QMDocumentController.h"
#include "workspace/window/WindowDriving.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace lk;

class WindowMenuTest : public QObject {
    Q_OBJECT

private:
    // Opens the window's Window menu with a click on its title; null when it did not open.
    static QMenu* openWindowMenu(MainWindow* window)
    {
        QMenuBar* bar = window->menuBar();
        QMenu* menu = window->actions().windowMenu;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        return QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000) ? menu : nullptr;
    }
    static QAction* itemNamed(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
    static QString listedTitle(MainWindow* window) { return window->windowTitle().remove(QStringLiteral("[*]")); }

private Q_SLOTS:
    void cleanup() { test::closeAllWindowsUnsaved(); }

    void theMenuListsTheWindowsAndBringsTheChosenOneToTheFront()
    {
        MainWindow* letters = test::openProjectWindow(test::workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
        MainWindow* style = test::openProjectWindow(test::workspaceFixture(QStringLiteral("style.LetterkilnProject")));
        QVERIFY(letters && style);
        QVERIFY2(style->pos() != letters->pos(), "the second window opened exactly on top of the first");
        QTRY_COMPARE(QApplication::activeWindow(), style);

        // Opened again and again: the items are made afresh each time, Minimize stays.
        for (int opening = 0; opening < 3; ++opening) {
            QMenu* menu = openWindowMenu(style);
            QVERIFY(menu);
            QVERIFY(menu->actions().contains(style->actions().minimize));
            QAction* front = itemNamed(menu, listedTitle(style));
            QAction* behind = itemNamed(menu, listedTitle(letters));
            QVERIFY(front && behind);
            QVERIFY(front->isChecked());
            QVERIFY(!behind->isChecked());
            QCOMPARE(menu->actions().size(), 4); // Minimize, separator, two windows
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!menu->isVisible());
        }

        QMenu* menu = openWindowMenu(style);
        QVERIFY(menu);
        QAction* behind = itemNamed(menu, listedTitle(letters));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(behind).center());
        QTRY_COMPARE(QApplication::activeWindow(), letters);

        // Each window's menu lists the same windows.
        QMenu* lettersMenu = openWindowMenu(letters);
        QVERIFY(lettersMenu);
        QVERIFY(itemNamed(lettersMenu, listedTitle(letters))->isChecked());
        QVERIFY(!itemNamed(lettersMenu, listedTitle(style))->isChecked());
        QTest::keyClick(lettersMenu, Qt::Key_Escape);
    }
};

LK_REGISTER_QT_TEST(WindowMenuTest);
#include "WindowMenuTest.moc"
