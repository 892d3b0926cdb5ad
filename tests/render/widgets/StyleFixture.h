#pragma once
// A project window opened on the style fixture (glyphs "ab", a red-to-blue fill gradient, the
// drop shadow on at offset 0, the outline off), and helpers that press the real widgets.

#include "workspace/WorkspaceTestSupport.h"

#include "platform/Gradient.h"
#include "workspace/window/MainWindow.h"
#include "workspace/MyDocument.h"
#include "workspace/window/QMDocumentController.h"

#include <QTest>
#include <QUndoStack>

namespace lk::test {

inline MainWindow* openStyleFixture(const QString& name = QStringLiteral("style.LetterkilnProject"))
{
    MainWindow* window = QMDocumentController::shared().openDocument(workspaceFixture(name));
    if (window) {
        holdAutosave(window->document());
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the window did not become active");
    }
    return window;
}

// Closes every window without saving: nothing may touch the fixtures.
inline void closeWindowsUnsaved()
{
    for (MainWindow* window : QMDocumentController::shared().windows()) {
        window->document().undoStack().setClean();
        window->close();
    }
    QTest::qWait(0);
}

template <typename T>
T* findIn(QWidget* root, const QString& name)
{
    T* found = root->findChild<T*>(name);
    if (!found)
        qWarning("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

inline QVariant setting(MainWindow* window, const QString& key)
{
    return window->document().model().valueForKey(key);
}

inline Gradient gradientSetting(MainWindow* window, const QString& key)
{
    return setting(window, key).value<Gradient>();
}

// Widgets place y downwards; the editors' geometry is y up.
inline QPoint downward(QWidget* widget, QPointF upright)
{
    return QPoint(int(std::lround(upright.x())), int(std::lround(widget->height() - upright.y())));
}

// What a window system delivers for a double click: press, release, double-click press, release.
// (QTest's widget double click sends the double-click press alone.)
inline void doubleClick(QWidget* widget, QPoint point)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

// A check box takes clicks on its box and its title, not on the rest of its row.
inline void clickCheckBox(QWidget* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

} // namespace lk::test
