#pragma once
// The font list panel: every family of the catalogue, sorted by name, with a search field and
// the faces of the chosen family and the project's font size. Choosing a family makes it the project font at the project's
// size, choosing a face converts the project font to that face, and a change of the project font
// made anywhere else selects its family and face here. The panel also carries out "Load Font...".

#include <QWidget>

class QComboBox;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace lk {

class DocumentFonts;
class FontListModel;
class PanelHost;
class MyDocument;
class FontCatalogueEntry;
class NumberField;

class FontListPanel : public QWidget {
    Q_OBJECT

public:
    FontListPanel(MyDocument& document, PanelHost& host);

    QLineEdit* searchField() const { return m_searchField; }
    QTableView* tableView() const { return m_tableView; }
    QComboBox* typefaceMenu() const { return m_typefaceMenu; }
    NumberField* sizeField() const { return m_sizeField; }
    FontListModel* fontListModel() const { return m_model; }

    // Asks for a ttf or otf file in a sheet and opens it.
    void loadFont();
    void loadFontFromURL(const QString& path);

private:
    void listSelectionChanged();
    void searchTextChanged(const QString& text);
    void showSelectedFont(FontCatalogueEntry* entry);
    void showTypefaces();
    void showSelectedTypeface(const QString& styleName);

    MyDocument& m_document;
    PanelHost& m_host;
    DocumentFonts& m_fonts;
    FontListModel* m_model = nullptr;
    QSortFilterProxyModel* m_filter = nullptr;
    QLineEdit* m_searchField = nullptr;
    QTableView* m_tableView = nullptr;
    QComboBox* m_typefaceMenu = nullptr;
    NumberField* m_sizeField = nullptr;
    // Set while the list follows the project font, so that following is not taken for a choice.
    bool m_following = false;
};

} // namespace lk
