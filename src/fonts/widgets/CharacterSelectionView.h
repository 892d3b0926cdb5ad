#pragma once
// The character selection panel: the unicode blocks of the family on show, the character grid
// of the chosen block, and the included characters in code order, with select all / deselect
// all in the block, a paste popover and a popover of the included characters whose presses
// append to the preview text.

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace lk {

class DocumentFonts;
class GlyphGridModel;
class PanelHost;
class MyDocument;
class QMGlyphSelectionTableView;
class SelectedGlyphsModel;
class UnicodeBlockListModel;
struct QMGlyphSelection;

class CharacterSelectionView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSelectedColumns = 4;
    static constexpr int kPopoverColumns = 8;

    CharacterSelectionView(MyDocument& document, PanelHost& host);

    QLineEdit* searchField() const { return m_searchField; }
    QTableView* blockTable() const { return m_blockTable; }
    QMGlyphSelectionTableView* glyphTable() const { return m_glyphTable; }
    QMGlyphSelectionTableView* selectedGlyphsTable() const { return m_selectedTable; }
    QPushButton* selectAllButton() const { return m_selectAllButton; }
    QPushButton* deselectAllButton() const { return m_deselectAllButton; }
    QPushButton* pasteButton() const { return m_pasteButton; }
    QPushButton* showSelectedButton() const { return m_showSelectedButton; }
    // The popovers, made when first shown.
    QWidget* pastePopover() const { return m_pastePopover; }
    QLineEdit* pasteTextField() const { return m_pasteTextField; }
    QWidget* selectedCharacterPopover() const { return m_selectedPopover; }
    QMGlyphSelectionTableView* popoverTable() const { return m_popoverTable; }

    void selectAllGlyphsInBlock();
    void deselectAllGlyphsInBlock();
    void showPasteGlyphPopover();
    void showSelectedCharacterPopover();
    void addPastedCharactersToIncludedGlyphs();

private:
    QWidget* buildBlockColumn();
    QWidget* buildGridColumn();
    QWidget* buildSelectedColumn();
    void showBlocksOfSelectedFont();
    void blockSelectionChanged();
    void selectedTableSelectionChanged(const QMGlyphSelection& selection);
    void popoverTableSelectionChanged(const QMGlyphSelection& selection);
    void updateSelectedCount();
    void reportBlockBuildProgress(int done, int total);
    // Shows the popover under or over the button, inside the screen.
    void showPopover(QWidget* popover, QWidget* button, bool above);

    MyDocument& m_document;
    PanelHost& m_host;
    DocumentFonts& m_fonts;
    UnicodeBlockListModel* m_blockModel = nullptr;
    QSortFilterProxyModel* m_blockFilter = nullptr;
    GlyphGridModel* m_gridModel = nullptr;
    SelectedGlyphsModel* m_selectedModel = nullptr;
    SelectedGlyphsModel* m_popoverModel = nullptr;

    QLineEdit* m_searchField = nullptr;
    QTableView* m_blockTable = nullptr;
    QMGlyphSelectionTableView* m_glyphTable = nullptr;
    QMGlyphSelectionTableView* m_selectedTable = nullptr;
    QLabel* m_selectedCountLabel = nullptr;
    QProgressBar* m_blockProgress = nullptr;
    QPushButton* m_selectAllButton = nullptr;
    QPushButton* m_deselectAllButton = nullptr;
    QPushButton* m_pasteButton = nullptr;
    QPushButton* m_showSelectedButton = nullptr;
    QWidget* m_pastePopover = nullptr;
    QLineEdit* m_pasteTextField = nullptr;
    QWidget* m_selectedPopover = nullptr;
    QMGlyphSelectionTableView* m_popoverTable = nullptr;
    // Characters changed in the grid since the glyphs were last made.
    bool m_glyphCacheStale = false;
};

} // namespace lk
