#pragma once
// Driving a project window as a user does: menu items chosen with the mouse, file sheets
// filled in with the keyboard, alerts read and dismissed.

#include "workspace/WorkspaceTestSupport.h"
#include "workspace/window/MainWindow.h"
#include "workspace/MyDocument.h"
#include "workspace/window/QMDocumentController.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QAbstractItemView>
#include <QFileInfo>
#include <QTest>

namespace lk::test {

inline MainWindow* openProjectWindow(const QString& path)
{
    MainWindow* window = QMDocumentController::shared().openDocument(path);
    if (window) {
        holdAutosave(window->document());
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the window did not become active");
    }
    return window;
}

// Clicks the menu bar title of the menu holding the action, then the item in the open menu.
// Returns false when the item cannot be chosen (not found, disabled).
inline bool chooseMenuItem(MainWindow* window, QAction* item)
{
    QMenuBar* bar = window->menuBar();
    for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        if (!menu || !menu->actions().contains(item))
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            return false;
        const bool enabled = item->isEnabled();
        if (enabled)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
        return QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000) && enabled;
    }
    return false;
}

// Chooses the path in the window's open file sheet and presses Return.
inline bool answerFileSheet(MainWindow* window, const QString& path)
{
    QFileDialog* sheet = nullptr;
    if (!QTest::qWaitFor([&] { return (sheet = window->findChild<QFileDialog*>()) && sheet->isVisible(); }, 3000))
        return false;
    auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name)
        return false;
    // The sheet goes to the folder as a click in its side bar would; the name is typed over the
    // suggested one (typed slashes would start the sheet's own folder completion).
    sheet->setDirectory(QFileInfo(path).absolutePath());
    // As a person would, wait until the folder has been listed: the sheet selects the suggested
    // file only then, and would put that selection back over a name typed before.
    auto* files = sheet->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QTest::qWait(50);
    if (files && !QTest::qWaitFor([files] { return files->model()->rowCount(files->rootIndex()) > 0; }, 2000))
        qWarning("the folder was not listed");
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, QFileInfo(path).fileName());
    QTest::keyClick(name, Qt::Key_Return);
    return QTest::qWaitFor([window] { return !window->findChild<QFileDialog*>(); }, 3000);
}

// The text of the alert shown on the window (dismissed with Return), or an empty text.
inline QString takeAlert(QWidget* window)
{
    QMessageBox* alert = nullptr;
    if (!QTest::qWaitFor([&] { return (alert = window->findChild<QMessageBox*>()) && alert->isVisible(); }, 2000))
        return QString();
    const QString text = alert->text() + QLatin1Char('\n') + alert->informativeText();
    QTest::keyClick(alert, Qt::Key_Return);
    if (!QTest::qWaitFor([window] { return !window->findChild<QMessageBox*>(); }, 2000))
        qWarning("the alert did not close");
    return text;
}

// Closes every window without saving anything.
inline void closeAllWindowsUnsaved()
{
    for (MainWindow* window : QMDocumentController::shared().windows()) {
        window->document().undoStack().setClean();
        window->document().setViewingMode(true);
        window->close();
    }
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace lk::test
