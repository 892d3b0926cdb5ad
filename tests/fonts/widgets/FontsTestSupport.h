#pragma once
// Opening a project window for the font tests and pressing the cells of its tables.

#include "workspace/WorkspaceTestSupport.h"

#include "fonts/widgets/CharacterSelectionView.h"
#include "fonts/DocumentFonts.h"
#include "platform/FontService.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/window/MainWindow.h"
#include "workspace/MyDocument.h"
#include "workspace/window/QMDocumentController.h"

#include <QAbstractItemView>
#include <QTest>

namespace lk::test {

inline const QString kDejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
inline const QString kLiberationSerif = QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf");
inline const QString kLiberationMono = QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf");

// The letters project (DejaVu Sans at 32 points, "a" and "b" included) in a new window.
inline MainWindow* openLettersWindow()
{
    MainWindow* window =
        QMDocumentController::shared().openDocument(workspaceFixture(QStringLiteral("letters.LetterkilnProject")));
    if (window) {
        holdAutosave(window->document());
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            qWarning("the window did not become active");
    }
    return window;
}

// A window with the character selection panel in the centre, and the fonts it shows.
struct CharacterPanelWindow {
    MainWindow* window = nullptr;
    CharacterSelectionView* view = nullptr;
    DocumentFonts* fonts = nullptr;
};

inline CharacterPanelWindow openLettersOnCharacterPanel()
{
    CharacterPanelWindow opened;
    opened.window = openLettersWindow();
    if (!opened.window)
        return opened;
    opened.window->showCentreView(MainWindow::CharacterSelectionView);
    opened.view = opened.window->findChild<CharacterSelectionView*>();
    opened.fonts = &DocumentFonts::of(opened.window->document());
    return opened;
}

inline void closeAllWindows()
{
    // Without saving: nothing here may touch the fixture.
    for (MainWindow* window : QMDocumentController::shared().windows()) {
        window->document().undoStack().setClean();
        window->close();
    }
    QTest::qWait(0);
}

inline QPoint cellCentre(QAbstractItemView* view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

inline void pressCell(QAbstractItemView* view, int row, int column)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, row, column));
}

inline void doublePressCell(QAbstractItemView* view, int row, int column)
{
    const QPoint at = cellCentre(view, row, column);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// The glyph record the document's cache holds for a character, or null.
inline DocumentGlyphCache::Record glyphRecord(MyDocument& document, char32_t charId)
{
    for (const DocumentGlyphCache::Record& record : document.glyphCache().glyphArray()) {
        if (record->source.charID == charId)
            return record;
    }
    return nullptr;
}

inline QString characters(const std::vector<QMIncludedGlyph>& records)
{
    QString text;
    for (const QMIncludedGlyph& record : records)
        text += QChar(record.charId);
    return text;
}

} // namespace lk::test
