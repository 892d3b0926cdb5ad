#pragma once
// The fonts and characters of one open project: the window's font catalogue and the entry on
// show, the included characters (the setting "includedGlyphsArray", kept in code order with one
// record per code unit), and what the document does when its font or font size changes. The
// font list and the character selection panel of a window share it; it knows no widgets.
//
// Every user edit here is one undo step with its own name, so it also marks the document
// edited. Values derived from another (the font's family name, the font at a new size) are
// stored without an undo step: undoing the edit they follow brings them back in step.

#include "fonts/QMFontManager.h"
#include "platform/Font.h"

#include <QObject>
#include <QUrl>
#include <optional>

namespace lk {

class MyDocument;
class Model;
class SettingsDictionary;

class DocumentFonts : public QObject {
    Q_OBJECT

public:
    // Selecting a whole block stops at this many characters.
    static constexpr int kMaxBlockSelection = 1000;

    // The document's instance, made on first use and owned by the document.
    static DocumentFonts& of(MyDocument& document);
    // Where new catalogues come from: the installed fonts and the shipped block list, unless a
    // test or a benchmark puts others in their place (null restores the default).
    static void setCatalogueSource(std::shared_ptr<const FontCatalogueSource> source,
                                   QMUnicodeBlockList blockDefinitions = nullptr);

    explicit DocumentFonts(MyDocument& document);

    MyDocument& document() { return m_document; }

    // The catalogue, made on first use.
    const QMFontEntries& fontItems();
    // The entry whose family is the font's family, or null.
    FontCatalogueEntry* qmFontFromFont(const Font& font);
    FontCatalogueEntry* selectedFont() const { return m_selectedFont; }
    QString selectedTypeface() const { return m_selectedTypeface; }

    // The user chose a family in the font list: it becomes the project font at the project's
    // size. Choosing the entry on show changes nothing. Returns why nothing changed, if so.
    std::optional<QString> selectFontListEntry(FontCatalogueEntry* entry);
    // The user chose a face of the entry on show: the project font becomes that face.
    void setSelectedTypeface(const QString& styleName);
    void setSelectedBlock(int index);
    // A font chosen outside the font list (the font panel): only what differs from the project's
    // font is stored, a new face as one "Change Font" step (at the font's size), a new size alone
    // as a currentFontSize step (size steps of one continuous session merge, see Model::setValue).
    // The same face at the same size changes nothing.
    void setFont(const Font& font, quint64 continuousSession = 0);
    // The Bigger and Smaller commands: one point up when the result is at most kMaxStepSize, one
    // point down when it is at least kMinStepSize; otherwise nothing (4.5 does not step down).
    static constexpr double kMinStepSize = 4;
    static constexpr double kMaxStepSize = 1000;
    void increaseFontSize();
    void decreaseFontSize();
    // Building a family's blocks takes a moment; the character panel shows its progress.
    void setBlockBuildProgress(FontCatalogueEntry::Progress progress) { m_blockProgress = std::move(progress); }

    // Opens a font file, registers it for this process and makes its first face the project font.
    // A failure gives the alert to show (title, text) and registers nothing.
    struct Alert {
        QString title;
        QString text;
    };
    std::optional<Alert> loadFontFromURL(const QString& path);

    // The included characters, in code order.
    const std::vector<QMIncludedGlyph>& includedGlyphsArray() const { return m_includedGlyphs; }
    std::optional<QMIncludedGlyph> includedGlyphForCharId(char32_t charId) const;

    // A press on a grid cell toggles its character. The presses between beginGridStroke and
    // endGridStroke (one press and the drag that follows it) are one undo step.
    void beginGridStroke();
    void endGridStroke();
    void toggleGridCell(int row, int column);
    // Marks every cell of the selected block; returns false when it stopped at the limit.
    bool selectAllGlyphsInBlock();
    void deselectAllGlyphsInBlock();
    void addIncludedGlyph(const QMIncludedGlyph& record);
    void removeIncludedGlyph(const QMIncludedGlyph& record);
    // Adds the text's code units that are not included yet.
    void selectCharactersInString(const QString& text);

Q_SIGNALS:
    // The included characters changed (an edit, undo, redo, opening); marks are in step.
    void includedGlyphsChanged();
    // The characters changed by an edit: the glyph cache must follow, at once or when the user
    // leaves the character panel.
    void glyphCacheNeedsUpdate(bool rebuildNow);
    void selectedFontChanged(FontCatalogueEntry* entry);
    void selectedTypefaceChanged(const QString& styleName);
    void selectedBlockChanged();
    void fontItemAdded(FontCatalogueEntry* entry);
    // A font file was opened, or a project without one was set up.
    void fontLoaded(const Font& font);
    void alertRequested(const QString& title, const QString& text);

private:
    Model& model();
    Font currentFont();
    void documentWillTakeSettingsIntoUse();
    void substituteMissingProjectFont();
    // A file written while the stand-in draws keeps the project's own font, its name and its
    // included glyphs' family; once the user picks another font, that font is written.
    void giveBackOwnFont(SettingsDictionary& settings) const;
    void settingChanged(const QString& key, const QVariant& oldValue, const QVariant& newValue);
    void currentFontChanged(const Font& font);
    void currentFontSizeChanged(double size);
    void readIncludedGlyphs();
    void syncSelectedFont();
    // Stores the project font as one undo step; a loaded font file the new font does not come
    // from is forgotten in the same step.
    void setProjectFont(const Font& font, const QString& stepName, const std::optional<QUrl>& loadedFile = {});
    // Stores the records, sorted, as one undo step named `stepName`.
    void storeIncludedGlyphs(std::vector<QMIncludedGlyph> records, const QString& stepName);
    // Records for the text's code units, skipping units already included and repeats.
    std::vector<QMIncludedGlyph> recordsFromString(const QString& text);
    // Builds the entry's blocks, with the progress report when a panel set one.
    void ensureBlocks(FontCatalogueEntry& entry);
    FontCatalogueEntry* addFamilyIfNew(const QString& family);

    MyDocument& m_document;
    // The font a project named but this machine lacks, and the stand-in that draws for it.
    struct StandIn {
        Font substitute;
        Font own;
        QString ownName;
    };
    std::optional<StandIn> m_standIn;
    std::optional<QMFontEntries> m_fontItems;
    QMUnicodeBlockList m_blockDefinitions;
    FontCatalogueEntry* m_selectedFont = nullptr;
    QString m_selectedTypeface;
    std::vector<QMIncludedGlyph> m_includedGlyphs;
    FontCatalogueEntry::Progress m_blockProgress;
    bool m_strokeActive = false;
    int m_strokeNumber = 0;
};

} // namespace lk
