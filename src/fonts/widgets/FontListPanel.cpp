/*
 * Keeps a searchable family table, a face menu and a size field in step with the project font held
 * by DocumentFonts. A picked row goes back through the filter to a catalogue entry and on to
 * DocumentFonts, whose change signals return here to select the matching row and face. Both
 * directions touch the same table selection, so a flag tells following from choosing. The faces
 * are reread from DocumentFonts after a pick, so the menu shows those of the font in use even when
 * the pick is refused. Refusals and loading alerts reach the user through the host.
 */
#include "fonts/widgets/FontListPanel.h"

#include "fonts/DocumentFonts.h"
#include "fonts/FontListModel.h"
#include "fonts/widgets/FontPanel.h"
#include "workspace/MyDocument.h"
#include "workspace/controls/PanelHost.h"
#include "project/SettingCatalogue.h"
#include "workspace/controls/SettingControls.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lk {

FontListPanel::FontListPanel(MyDocument& document, PanelHost& host)
    : QWidget(host.hostWindow())
    , m_document(document)
    , m_host(host)
    , m_fonts(DocumentFonts::of(document))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("fontSearchField"));
    m_searchField->setPlaceholderText(tr("Search Fonts"));
    m_searchField->setClearButtonEnabled(true);
    layout->addWidget(m_searchField);

    m_model = new FontListModel(m_fonts, this);
    // Searching filters a proxy, so a row number in the table and one in the model differ once
    // rows are hidden; an index has to be mapped before it crosses between them.
    m_filter = new QSortFilterProxyModel(this);
    m_filter->setSourceModel(m_model);
    m_filter->setFilterKeyColumn(FontListModel::FamilyColumn);
    m_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    connect(m_searchField, &QLineEdit::textChanged, this, &FontListPanel::searchTextChanged);

    m_tableView = new QTableView;
    m_tableView->setObjectName(QStringLiteral("fontListTable"));
    m_tableView->setModel(m_filter);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setShowGrid(false);
    m_tableView->verticalHeader()->hide();
    m_tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_tableView->horizontalHeader()->setSectionResizeMode(FontListModel::FamilyColumn, QHeaderView::Stretch);
    m_tableView->horizontalHeader()->setSectionResizeMode(FontListModel::KerningColumn, QHeaderView::ResizeToContents);
    m_tableView->horizontalHeader()->setSectionResizeMode(FontListModel::ColorColumn, QHeaderView::ResizeToContents);
    // Connected after setModel, because setModel gives the view a new selection model and an
    // earlier connection would stay with the old one.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FontListPanel::listSelectionChanged);
    layout->addWidget(m_tableView, 1);

    m_typefaceMenu = new QComboBox;
    m_typefaceMenu->setObjectName(QStringLiteral("typefaceMenu"));
    m_typefaceMenu->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_typefaceMenu->setMinimumContentsLength(8);
    // textActivated fires only for a user's choice, so setting the index from code does not
    // convert the font again.
    connect(m_typefaceMenu, &QComboBox::textActivated, &m_fonts, &DocumentFonts::setSelectedTypeface);
    // The size beside the face: the project's size in points, each change one step.
    m_sizeField = new NumberField(document, settingKey::currentFontSize, NumberField::Kind::Count,
                                  DocumentFonts::kMaxStepSize);
    m_sizeField->setSuffix(tr(" pt"));
    m_sizeField->setToolTip(tr("The font size in points"));
    // Adds the lower bound to the upper one given above: a null string lets the size through,
    // other text is the reason shown in the alert.
    m_sizeField->setCheck([](double size) {
        return size < DocumentFonts::kMinStepSize
            ? tr("A font size is from %1 to %2 points.").arg(DocumentFonts::kMinStepSize).arg(DocumentFonts::kMaxStepSize)
            : QString();
    });
    connect(m_sizeField, &NumberField::refused, this, [this](const QString& reason) { m_host.showAlert(tr("Font Size"), reason); });
    auto* face = new QHBoxLayout;
    face->addWidget(m_typefaceMenu, 1);
    face->addWidget(m_sizeField);
    layout->addLayout(face);

    connect(&m_fonts, &DocumentFonts::selectedFontChanged, this, &FontListPanel::showSelectedFont);
    connect(&m_fonts, &DocumentFonts::selectedTypefaceChanged, this, &FontListPanel::showSelectedTypeface);
    connect(&m_fonts, &DocumentFonts::alertRequested, this, [this](const QString& title, const QString& text) { m_host.showAlert(title, text); });
    host.provideCommand(PanelHost::Command::LoadFont, [this] { loadFont(); });
    host.provideCommand(PanelHost::Command::BiggerFont, [this] { m_fonts.increaseFontSize(); });
    host.provideCommand(PanelHost::Command::SmallerFont, [this] { m_fonts.decreaseFontSize(); });
    host.provideCommand(PanelHost::Command::ShowFonts, [this] { FontPanel::forDocument(m_document).show(m_host.hostWindow()); });
    // The signals report later changes only, so the present font is shown once by hand, after the
    // table, filter and menu it fills exist.
    showSelectedFont(m_fonts.selectedFont());
}

void FontListPanel::listSelectionChanged()
{
    // Selection changes made while filtering or following arrive here too; passing them on would
    // set the project font from a row nobody picked.
    if (m_following)
        return;
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // If the search leaves only model row 7 visible, the user picks table row 0, and mapToSource
    // turns it back into 7.
    FontCatalogueEntry* entry = m_model->entryAt(m_filter->mapToSource(rows.first()).row());
    if (const std::optional<QString> refusal = m_fonts.selectFontListEntry(entry))
        m_host.showAlert(tr("Font"), *refusal);
    showTypefaces();
}

void FontListPanel::searchTextChanged(const QString& text)
{
    // Filtering moves the table's current row and selection along with the rows it hides; only a
    // row the user picks changes the font. The project's family shows selected whenever it is listed.
    m_following = true;
    m_filter->setFilterFixedString(text);
    m_following = false;
    showSelectedFont(m_fonts.selectedFont());
}

void FontListPanel::showSelectedFont(FontCatalogueEntry* entry)
{
    m_following = true;
    const int row = m_model->rowOf(entry);
    // Two cases give an invalid index: the family is not in the model (row below 0), or the search
    // hides it. Either way the selection is cleared, so no other family appears chosen.
    const QModelIndex shown = row < 0 ? QModelIndex() : m_filter->mapFromSource(m_model->index(row, 0));
    if (shown.isValid()) {
        m_tableView->selectRow(shown.row());
        m_tableView->scrollTo(shown);
    } else {
        m_tableView->clearSelection();
    }
    m_following = false;
    showTypefaces();
}

void FontListPanel::showTypefaces()
{
    // Emptying and refilling the box changes its index several times; the blocker keeps those
    // passing states from being announced.
    const QSignalBlocker blocker(m_typefaceMenu);
    m_typefaceMenu->clear();
    if (FontCatalogueEntry* entry = m_fonts.selectedFont())
        m_typefaceMenu->addItems(entry->typefaces());
    // findText gives -1 for a face that is not listed, which leaves the box without a current item
    // instead of showing a wrong face.
    m_typefaceMenu->setCurrentIndex(m_typefaceMenu->findText(m_fonts.selectedTypeface()));
}

void FontListPanel::showSelectedTypeface(const QString& styleName)
{
    const QSignalBlocker blocker(m_typefaceMenu);
    m_typefaceMenu->setCurrentIndex(m_typefaceMenu->findText(styleName));
}

void FontListPanel::loadFont()
{
    // open() returns at once, so the dialog lives on the heap and deletes itself on closing.
    // Cancelling emits no fileSelected, so nothing is loaded.
    auto* dialog = new QFileDialog(m_host.hostWindow(), tr("Load Font"));
    dialog->setObjectName(QStringLiteral("loadFontDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(tr("Fonts (*.ttf *.otf)"));
    connect(dialog, &QFileDialog::fileSelected, this, &FontListPanel::loadFontFromURL);
    dialog->open();
}

void FontListPanel::loadFontFromURL(const QString& path)
{
    if (const std::optional<DocumentFonts::Alert> alert = m_fonts.loadFontFromURL(path))
        m_host.showAlert(alert->title, alert->text);
}

} // namespace lk
