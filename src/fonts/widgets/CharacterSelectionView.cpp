/*
 * Builds the panel where the user picks a project's characters: a searchable block list, the grid
 * of the chosen block, and the included characters with two popovers. The view keeps no characters
 * itself: edits go to DocumentFonts, whose signals bring the models and the count up to date.
 * Block rows pass through a search filter, so they are mapped on the way in and on the way out.
 * Glyph cache work is done at once or remembered in m_glyphCacheStale until another centre view is
 * shown.
 */
#include "fonts/widgets/CharacterSelectionView.h"

#include "fonts/DocumentFonts.h"
#include "fonts/widgets/GlyphCellDelegate.h"
#include "fonts/GlyphGridModel.h"
#include "fonts/widgets/QMGlyphSelectionTableView.h"
#include "fonts/SelectedGlyphsModel.h"
#include "platform/CodePoints.h"
#include "fonts/UnicodeBlockListModel.h"
#include "project/SettingCatalogue.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"
#include "workspace/controls/PanelHost.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace lk {

namespace {

// Room for a long pasted text (in UTF-16 units, as the field counts).
constexpr int kMaxPastedLength = 1 << 20;
constexpr int kSelectedRowHeight = 30;

// Passing the column to the constructor installs the layout on it, so callers only add their
// widgets.
QVBoxLayout* columnLayout(QWidget* column)
{
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return layout;
}

} // namespace

CharacterSelectionView::CharacterSelectionView(MyDocument& document, PanelHost& host)
    : QWidget(host.hostWindow())
    , m_document(document)
    , m_host(host)
    , m_fonts(DocumentFonts::of(document))
{
    // The window decides the width: the tables scroll and their columns share what there is.
    setMinimumWidth(300);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    // The columns come before the rest, because the callback, the slots and the two calls at the
    // end use the widgets and models made here. The factors 2, 3 and 2 offer the grid three
    // sevenths of the width.
    layout->addWidget(buildBlockColumn(), 2);
    layout->addWidget(buildGridColumn(), 3);
    layout->addWidget(buildSelectedColumn(), 2);

    // Set ahead of the first showBlocksOfSelectedFont below, so that any blocks built during that
    // call are reported too.
    m_fonts.setBlockBuildProgress([this](int done, int total) { reportBlockBuildProgress(done, total); });
    // The block model connected to this signal while its column was built, and Qt calls slots in
    // the order of connection. The list has thus been reset before a row is selected in it.
    connect(&m_fonts, &DocumentFonts::selectedFontChanged, this, &CharacterSelectionView::showBlocksOfSelectedFont);
    connect(&m_fonts, &DocumentFonts::includedGlyphsChanged, this, &CharacterSelectionView::updateSelectedCount);
    // Pressing through the grid changes the characters many times: the glyphs are made once,
    // when the user leaves the panel. Other edits make them at once.
    connect(&m_fonts, &DocumentFonts::glyphCacheNeedsUpdate, this, [this](bool rebuildNow) {
        if (!rebuildNow) {
            m_glyphCacheStale = true;
            return;
        }
        // This update covers any that was put off, so leaving the panel must not repeat it.
        m_glyphCacheStale = false;
        m_document.glyphCache().clearGlyphCache();
        m_document.glyphCache().updateGlyphCache();
    });
    host.whenCentreViewShown(this, [this](PanelHost::CentreView view) {
        // Nothing is done when the view being shown is this panel itself, or when no update is
        // waiting.
        if (view == PanelHost::CharacterSelectionView || !m_glyphCacheStale)
            return;
        // Cleared before the update, so a request that arrives while it runs is kept for the next
        // change of view.
        m_glyphCacheStale = false;
        m_document.glyphCache().updateGlyphCache();
    });
    showBlocksOfSelectedFont();
    updateSelectedCount();
}

QWidget* CharacterSelectionView::buildBlockColumn()
{
    // Made without a parent; adding it to the panel's layout in the constructor gives it one.
    auto* column = new QWidget;
    QVBoxLayout* layout = columnLayout(column);
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("blockSearchField"));
    m_searchField->setPlaceholderText(tr("Search Blocks"));
    m_searchField->setClearButtonEnabled(true);
    layout->addWidget(m_searchField);

    m_blockModel = new UnicodeBlockListModel(m_fonts, this);
    m_blockFilter = new QSortFilterProxyModel(this);
    m_blockFilter->setSourceModel(m_blockModel);
    m_blockFilter->setFilterKeyColumn(UnicodeBlockListModel::NameColumn);
    m_blockFilter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // The search text is matched literally, so a dot or a bracket typed in the field has no
    // special meaning.
    connect(m_searchField, &QLineEdit::textChanged, m_blockFilter, &QSortFilterProxyModel::setFilterFixedString);

    m_blockTable = new QTableView;
    m_blockTable->setObjectName(QStringLiteral("blockTable"));
    m_blockTable->setModel(m_blockFilter);
    // blockSelectionChanged asks for selectedRows, which reports a row only when it is selected
    // across its columns.
    m_blockTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_blockTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_blockTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_blockTable->setShowGrid(false);
    m_blockTable->verticalHeader()->hide();
    m_blockTable->horizontalHeader()->setSectionResizeMode(UnicodeBlockListModel::NameColumn, QHeaderView::Stretch);
    m_blockTable->horizontalHeader()->setSectionResizeMode(UnicodeBlockListModel::SelectedCountColumn,
                                                           QHeaderView::ResizeToContents);
    // The selection model comes into being with setModel, so this connection has to follow that
    // call.
    connect(m_blockTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CharacterSelectionView::blockSelectionChanged);
    layout->addWidget(m_blockTable, 1);

    // Hidden until reportBlockBuildProgress shows it; Qt replaces %p with the percentage.
    m_blockProgress = new QProgressBar;
    m_blockProgress->setFormat(tr("Reading the font's characters... %p%"));
    m_blockProgress->hide();
    layout->addWidget(m_blockProgress);
    return column;
}

QWidget* CharacterSelectionView::buildGridColumn()
{
    auto* column = new QWidget;
    QVBoxLayout* layout = columnLayout(column);
    auto* buttons = new QHBoxLayout;
    m_selectAllButton = new QPushButton(tr("Select All"));
    m_selectAllButton->setObjectName(QStringLiteral("selectAllGlyphsInBlock"));
    m_deselectAllButton = new QPushButton(tr("Deselect All"));
    m_deselectAllButton->setObjectName(QStringLiteral("deselectAllGlyphsInBlock"));
    connect(m_selectAllButton, &QPushButton::clicked, this, &CharacterSelectionView::selectAllGlyphsInBlock);
    connect(m_deselectAllButton, &QPushButton::clicked, this, &CharacterSelectionView::deselectAllGlyphsInBlock);
    buttons->addWidget(new QLabel(tr("Characters")), 1);
    buttons->addWidget(m_selectAllButton);
    buttons->addWidget(m_deselectAllButton);
    layout->addLayout(buttons);

    m_gridModel = new GlyphGridModel(m_fonts, this);
    m_glyphTable = new QMGlyphSelectionTableView;
    m_glyphTable->setObjectName(QStringLiteral("glyphTable"));
    m_glyphTable->setModel(m_gridModel);
    // A view does not take ownership of its delegate, so the table is also made its parent and
    // deletes it.
    m_glyphTable->setItemDelegate(new GlyphCellDelegate(m_glyphTable));
    // The two ends of a press are passed on as the bounds of a stroke, the unit in which
    // IncludedGlyphsChange merges edits. The cells reached in between arrive through
    // selectionChanged.
    connect(m_glyphTable, &QMGlyphSelectionTableView::pressStarted, &m_fonts, &DocumentFonts::beginGridStroke);
    connect(m_glyphTable, &QMGlyphSelectionTableView::pressEnded, &m_fonts, &DocumentFonts::endGridStroke);
    connect(m_glyphTable, &QMGlyphSelectionTableView::selectionChanged, this,
            [this](const QMGlyphSelection& selection) { m_fonts.toggleGridCell(selection.row, selection.column); });
    layout->addWidget(m_glyphTable, 1);
    return column;
}

QWidget* CharacterSelectionView::buildSelectedColumn()
{
    auto* column = new QWidget;
    QVBoxLayout* layout = columnLayout(column);
    m_selectedCountLabel = new QLabel;
    m_selectedCountLabel->setObjectName(QStringLiteral("selectedCountLabel"));
    layout->addWidget(m_selectedCountLabel);

    // The column count is fixed when the model is made, which is why the popover has a model of
    // its own with another count.
    m_selectedModel = new SelectedGlyphsModel(m_fonts, kSelectedColumns, this);
    m_selectedTable = new QMGlyphSelectionTableView;
    m_selectedTable->setObjectName(QStringLiteral("selectedGlyphsTable"));
    m_selectedTable->setToolTip(tr("Double-click a character to remove it"));
    m_selectedTable->setModel(m_selectedModel);
    m_selectedTable->setItemDelegate(new GlyphCellDelegate(m_selectedTable));
    m_selectedTable->verticalHeader()->setDefaultSectionSize(kSelectedRowHeight);
    // No stroke is begun or ended for this table: its presses matter only as double clicks, which
    // remove one character.
    connect(m_selectedTable, &QMGlyphSelectionTableView::selectionChanged, this,
            &CharacterSelectionView::selectedTableSelectionChanged);
    layout->addWidget(m_selectedTable, 1);

    auto* buttons = new QHBoxLayout;
    m_pasteButton = new QPushButton(tr("Paste..."));
    m_pasteButton->setObjectName(QStringLiteral("showPasteGlyphPopover"));
    m_showSelectedButton = new QPushButton(tr("Selected..."));
    m_showSelectedButton->setObjectName(QStringLiteral("showSelectedCharacterPopover"));
    connect(m_pasteButton, &QPushButton::clicked, this, &CharacterSelectionView::showPasteGlyphPopover);
    connect(m_showSelectedButton, &QPushButton::clicked, this, &CharacterSelectionView::showSelectedCharacterPopover);
    buttons->addWidget(m_pasteButton);
    buttons->addWidget(m_showSelectedButton);
    layout->addLayout(buttons);
    return column;
}

void CharacterSelectionView::showBlocksOfSelectedFont()
{
    FontCatalogueEntry* entry = m_fonts.selectedFont();
    // Rows follow the font's line height but are at least 32 pixels high: a line height of 20.4
    // gives 32, and 40.6 gives 41.
    if (entry)
        m_glyphTable->verticalHeader()->setDefaultSectionSize(std::max(32, int(std::lround(entry->lineHeight()))));
    // The block list was reset with the entry; show the entry's own block, or its first.
    if (!entry || entry->blocks().empty())
        return;
    // A negative index means that no block has been chosen for this entry. The index is read from
    // the entry again below, after the choice.
    if (entry->selectedBlockIndex < 0)
        m_fonts.setSelectedBlock(0);
    // The mapped index is invalid when the search hides the block. The table is then left as it
    // is, while the grid can still show the block.
    const QModelIndex shown = m_blockFilter->mapFromSource(m_blockModel->index(entry->selectedBlockIndex, 0));
    if (shown.isValid()) {
        // A changed selection runs blockSelectionChanged, which sets the same block again and
        // scrolls the grid to its top.
        m_blockTable->selectRow(shown.row());
        m_blockTable->scrollTo(shown);
    }
}

void CharacterSelectionView::blockSelectionChanged()
{
    // An empty selection is not passed on, so the grid keeps the block it has.
    const QModelIndexList rows = m_blockTable->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // Table rows count only the blocks that pass the search: if source rows 4 and 9 remain, table
    // row 1 maps to source row 9.
    m_fonts.setSelectedBlock(m_blockFilter->mapToSource(rows.first()).row());
    m_glyphTable->scrollToTop();
}

void CharacterSelectionView::reportBlockBuildProgress(int done, int total)
{
    // Drawn at once: the blocks are built on this thread, with no events handled meanwhile.
    m_blockProgress->setVisible(done < total);
    // The range has to be set before the value, because QProgressBar ignores a value outside its
    // range: 50 would be refused while the maximum was still 10.
    m_blockProgress->setRange(0, total);
    m_blockProgress->setValue(done);
    // repaint draws immediately, where update would wait for the event loop. It is skipped while
    // the panel is not visible, as during construction.
    if (done < total && isVisible())
        m_blockProgress->repaint();
}

void CharacterSelectionView::updateSelectedCount()
{
    const int count = int(m_fonts.includedGlyphsArray().size());
    // %n becomes the count and lets a translation choose the right plural form.
    m_selectedCountLabel->setText(tr("%n Selected", nullptr, count));
}

void CharacterSelectionView::selectAllGlyphsInBlock()
{
    // A true result needs no message; a false one is explained to the user below.
    if (m_fonts.selectAllGlyphsInBlock())
        return;
    auto* alert = new QMessageBox(QMessageBox::Information, tr("Large Selection"),
                                  tr("Large Selection"), QMessageBox::Ok, this);
    alert->setObjectName(QStringLiteral("largeSelectionAlert"));
    alert->setInformativeText(tr("Only 1000 glyphs can be selected at one time."));
    // open returns at once, so the box must outlive this method; it deletes itself when closed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::ApplicationModal);
    alert->open();
}

void CharacterSelectionView::deselectAllGlyphsInBlock() { m_fonts.deselectAllGlyphsInBlock(); }

void CharacterSelectionView::selectedTableSelectionChanged(const QMGlyphSelection& selection)
{
    // Any click count other than 2 is ignored, so a single click changes nothing.
    if (selection.clickCount != 2)
        return;
    // The places after the last character have no record, and a double click there does nothing.
    if (const QMIncludedGlyph* record = m_selectedModel->recordAt(selection.row, selection.column))
        m_fonts.removeIncludedGlyph(*record);
}

void CharacterSelectionView::popoverTableSelectionChanged(const QMGlyphSelection& selection)
{
    // The model is made together with the popover's table, so it exists by the time the table can
    // send this.
    const QMIncludedGlyph* record = m_popoverModel->recordAt(selection.row, selection.column);
    if (!record)
        return;
    const QString key = settingKey::previewText;
    // The character goes at the end of the preview text, and the list of included characters is
    // not touched.
    m_document.model().setValue(key, m_document.model().valueForKey(key).toString() + textOfCodePoint(record->charId));
}

void CharacterSelectionView::showPopover(QWidget* popover, QWidget* button, bool above)
{
    // The size must be settled first: the height places a popover above its button, and both
    // dimensions keep it on the screen.
    popover->adjustSize();
    QPoint at = button->mapToGlobal(above ? QPoint(0, -popover->height()) : QPoint(0, button->height()));
    if (const QScreen* screen = button->screen()) {
        const QRect room = screen->availableGeometry();
        // On a screen from 0 to 1919, a popover 300 wide at x 1800 moves to 1919 - 300 = 1619. The
        // inner max keeps the upper bound from falling below the lower one, which std::clamp does
        // not allow, when the popover is wider than the screen; it then starts at the left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - popover->width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - popover->height())));
    }
    popover->move(at);
    popover->show();
    popover->activateWindow();
}

void CharacterSelectionView::showPasteGlyphPopover()
{
    // Built on first use and only hidden afterwards, so text left in the field is there again the
    // next time.
    if (!m_pastePopover) {
        m_pastePopover = new QFrame(this, Qt::Popup);
        m_pastePopover->setObjectName(QStringLiteral("pasteGlyphPopover"));
        static_cast<QFrame*>(m_pastePopover)->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(m_pastePopover);
        layout->addWidget(new QLabel(tr("Paste the characters to include:")));
        m_pasteTextField = new QLineEdit;
        m_pasteTextField->setObjectName(QStringLiteral("pasteTextField"));
        m_pasteTextField->setMaxLength(kMaxPastedLength);
        m_pasteTextField->setMinimumWidth(260);
        layout->addWidget(m_pasteTextField);
        auto* add = new QPushButton(tr("Add Characters"));
        add->setObjectName(QStringLiteral("addPastedCharacters"));
        add->setDefault(true);
        layout->addWidget(add, 0, Qt::AlignRight);
        connect(add, &QPushButton::clicked, this, &CharacterSelectionView::addPastedCharactersToIncludedGlyphs);
        // Return in the field and the button lead to the same method.
        connect(m_pasteTextField, &QLineEdit::returnPressed, this,
                &CharacterSelectionView::addPastedCharactersToIncludedGlyphs);
    }
    showPopover(m_pastePopover, m_pasteButton, true);
    // Focus is given after the popover is shown and activated, so that the user can paste straight
    // away.
    m_pasteTextField->setFocus();
}

void CharacterSelectionView::addPastedCharactersToIncludedGlyphs()
{
    // Hidden before anything else, because an open popup holds the mouse and keyboard that the
    // alert needs.
    m_pastePopover->hide();
    const QString text = m_pasteTextField->text();
    // Half a character cannot say which character was meant; the text stays in the field to mend.
    if (const std::optional<LoneSurrogate> lone = findLoneSurrogate(text)) {
        auto* alert = new QMessageBox(QMessageBox::Warning, tr("Half a Character"), tr("Half a Character"),
                                      QMessageBox::Ok, window());
        alert->setObjectName(QStringLiteral("halfCharacterAlert"));
        alert->setInformativeText(
            tr("The pasted text holds half a character, the lone surrogate %1; nothing was added.")
                .arg(lone->description()));
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        alert->open();
        return;
    }
    // The field is emptied only once the text has been accepted; text is a separate string and
    // keeps the characters for the next call.
    m_pasteTextField->clear();
    m_fonts.selectCharactersInString(text);
}

void CharacterSelectionView::showSelectedCharacterPopover()
{
    if (!m_selectedPopover) {
        m_selectedPopover = new QFrame(this, Qt::Popup);
        m_selectedPopover->setObjectName(QStringLiteral("selectedCharacterPopover"));
        static_cast<QFrame*>(m_selectedPopover)->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(m_selectedPopover);
        layout->addWidget(new QLabel(tr("Press a character to add it to the preview text:")));
        // The popover owns this model, which goes on following the included characters while the
        // popover is hidden.
        m_popoverModel = new SelectedGlyphsModel(m_fonts, kPopoverColumns, m_selectedPopover);
        m_popoverTable = new QMGlyphSelectionTableView;
        m_popoverTable->setObjectName(QStringLiteral("popoverTable"));
        m_popoverTable->setModel(m_popoverModel);
        m_popoverTable->setItemDelegate(new GlyphCellDelegate(m_popoverTable));
        m_popoverTable->verticalHeader()->setDefaultSectionSize(kSelectedRowHeight);
        // Allows at least 34 pixels of table width for each column.
        m_popoverTable->setMinimumSize(kPopoverColumns * 34, 240);
        connect(m_popoverTable, &QMGlyphSelectionTableView::selectionChanged, this,
                &CharacterSelectionView::popoverTableSelectionChanged);
        layout->addWidget(m_popoverTable);
    }
    // Opens below its button, where the paste popover opens above; showPopover moves either one
    // back onto the screen if needed.
    showPopover(m_selectedPopover, m_showSelectedButton, false);
}

} // namespace lk
