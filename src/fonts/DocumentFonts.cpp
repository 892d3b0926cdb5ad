/*
 * Keeps a document's font settings, its list of font families and the selection in that list in
 * step with each other. User actions and loaded files change the model through one function that
 * groups the edits, and the model's change signal then leads back here to update name, size and
 * selection. Equality checks before each write stop that circle. When a project's font is missing,
 * a substitute is put into the model, and the project's own font is put back into the settings as
 * they are written. The font source and block list are shared by all documents in the process.
 */
#include "fonts/DocumentFonts.h"

#include "fonts/IncludedGlyphsChange.h"
#include "generator/GlyphSet.h"
#include "platform/DiagnosticLog.h"
#include "platform/FontService.h"
#include "project/SettingCatalogue.h"
#include "workspace/MyDocument.h"

#include <QFileInfo>

namespace lk {

namespace {


// Created on first use and returned by reference, so that setCatalogueSource can replace it for
// later callers.
std::shared_ptr<const FontCatalogueSource>& catalogueSource()
{
    static std::shared_ptr<const FontCatalogueSource> source = installedFontSource();
    return source;
}

// Null: the shipped list, read for each new catalogue.
QMUnicodeBlockList& blockListInUse()
{
    static QMUnicodeBlockList blocks;
    return blocks;
}

QString canonicalPath(const QString& path)
{
    // canonicalFilePath resolves links but is empty for a file that does not exist, so the
    // absolute path stands in and two missing files can still be told apart.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

} // namespace

// Gives the document's one instance, found among its direct children and created on the first
// call. The document is its QObject parent and deletes it, so callers must not.
DocumentFonts& DocumentFonts::of(MyDocument& document)
{
    if (auto* existing = document.findChild<DocumentFonts*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new DocumentFonts(document);
}

// A null source goes back to the installed fonts, and a null block list to the shipped one. A
// document that has already built its family list keeps that list.
void DocumentFonts::setCatalogueSource(std::shared_ptr<const FontCatalogueSource> source,
                                       QMUnicodeBlockList blockDefinitions)
{
    catalogueSource() = source ? std::move(source) : installedFontSource();
    blockListInUse() = std::move(blockDefinitions);
}

DocumentFonts::DocumentFonts(MyDocument& document)
    : QObject(&document)
    , m_document(document)
{
    connect(&model(), &Model::valueChanged, this, &DocumentFonts::settingChanged);
    connect(&document, &MyDocument::settingsAboutToBeTakenIntoUse, this,
            &DocumentFonts::documentWillTakeSettingsIntoUse);
    connect(&document, &MyDocument::settingsAboutToBeWritten, this, &DocumentFonts::giveBackOwnFont);
    // Values already in the model send no change signal, so the glyphs are read once by hand.
    readIncludedGlyphs();
}

Model& DocumentFonts::model() { return m_document.model(); }

Font DocumentFonts::currentFont() { return model().valueForKey(settingKey::currentFont).value<Font>(); }

// Built on first request and then kept. The block definitions are stored with it, so a family
// added later uses the same ones.
const QMFontEntries& DocumentFonts::fontItems()
{
    if (!m_fontItems) {
        m_blockDefinitions = blockListInUse() ? blockListInUse() : readUnicodeBlockList();
        m_fontItems = QMFontManager::availableFonts(catalogueSource(), m_blockDefinitions);
    }
    return *m_fontItems;
}

// Matches the family name exactly. Null means a null font or a family not in the list; the pointer
// belongs to the list, so the caller must not delete it.
FontCatalogueEntry* DocumentFonts::qmFontFromFont(const Font& font)
{
    if (font.isNull())
        return nullptr;
    const QString family = font.familyName();
    for (const std::shared_ptr<FontCatalogueEntry>& entry : fontItems()) {
        if (entry->name == family)
            return entry.get();
    }
    return nullptr;
}

// The loop's call to fontItems also makes sure that the list and the block definitions exist
// before they are used further down.
FontCatalogueEntry* DocumentFonts::addFamilyIfNew(const QString& family)
{
    for (const std::shared_ptr<FontCatalogueEntry>& entry : fontItems()) {
        if (entry->name == family) {
            // A face of the file may be new to the family.
            entry->refreshMembers();
            return entry.get();
        }
    }
    const std::shared_ptr<const FontCatalogueSource>& source = catalogueSource();
    auto entry = std::make_shared<FontCatalogueEntry>(family, source->membersOfFamily(family), m_blockDefinitions, source);
    // The list shares ownership of the entry, so the raw pointer sent out and returned stays valid
    // when the vector grows.
    m_fontItems->push_back(entry);
    Q_EMIT fontItemAdded(entry.get());
    return entry.get();
}

// Runs when a document is about to use new settings. The font is settled first, from the loaded
// file or by substitution, and the included glyphs are read after that.
void DocumentFonts::documentWillTakeSettingsIntoUse()
{
    m_standIn.reset();
    const QUrl loadedFile = model().valueForKey(settingKey::loadedFontURL).toUrl();
    if (loadedFile.isLocalFile()) {
        // Opening the file sets the font at the project's size; the size the font was saved at wins.
        const double savedSize = currentFont().pointSize();
        if (const std::optional<Alert> alert = loadFontFromURL(loadedFile.toLocalFile()))
            Q_EMIT alertRequested(alert->title, alert->text);
        // If the size setting is 48 but the font was saved at 36, the file opens at 48 and this
        // sets 36; currentFontSizeChanged then resizes the font.
        if (savedSize > 0)
            model().setValue(settingKey::currentFontSize, savedSize);
    } else {
        substituteMissingProjectFont();
        Q_EMIT fontLoaded(currentFont());
    }
    readIncludedGlyphs();
    std::vector<QMIncludedGlyph> records;
    // The presence of the array decides, not its length. Only settings without the array take
    // their glyphs from the string.
    if (model().modelDictionary().contains(settingKey::includedGlyphsArray)) {
        records = removeDuplicateGlyphsFrom(m_includedGlyphs);
    } else {
        const QString text = model().modelDictionary().stringForKey(settingKey::includedGlyphs);
        m_includedGlyphs.clear();
        records = recordsFromString(text);
    }
    storeIncludedGlyphs(std::move(records), QString());
}

void DocumentFonts::substituteMissingProjectFont()
{
    if (!currentFont().isNull())
        return;
    // A project made on another machine may name a font this one lacks. It opens with the stand-in
    // for "Arial" at the project's size, so that its glyphs show, and the alert says so. Taking the
    // substitute is not an edit, and files keep the project's own font until the user picks one.
    const QString missing = model().valueForKey(settingKey::currentFontName).toString();
    const Font substitute = FontService::fontWithFamily(QStringLiteral("Arial"),
                                                        model().valueForKey(settingKey::currentFontSize).toDouble());
    if (substitute.isNull())
        return;
    // The own font and its name have to be taken before the substitute is set: that change runs
    // currentFontChanged, which overwrites the stored name with the substitute's family.
    m_standIn = StandIn{substitute, currentFont(), missing};
    m_document.withoutUndoRegistration(
        [&] { model().setValue(settingKey::currentFont, QVariant::fromValue(substitute)); });
    Q_EMIT alertRequested(tr("WARNING"),
                          tr("Font '%1' missing from system, substitute font '%2' will be used")
                              .arg(missing, substitute.familyName()));
}

// Changes only the settings passed in; the model goes on using the substitute.
void DocumentFonts::giveBackOwnFont(SettingsDictionary& settings) const
{
    if (!m_standIn)
        return;
    const Font written = settings.objectForKey<Font>(settingKey::currentFont).value_or(Font());
    const Font& substitute = m_standIn->substitute;
    // A different face means that another font has been picked since, and that choice is written
    // as it is. A mere change of size does not count.
    if (written.isNull() || written.postScriptName() != substitute.postScriptName())
        return;
    const Font& own = m_standIn->own;
    settings.setValue(settingKey::currentFont, QVariant::fromValue(own.withSize(written.pointSize())));
    settings.setValue(settingKey::currentFontName, m_standIn->ownName);
    // Prefers the family recorded in the unresolved font and falls back to the saved font name.
    const QString ownFamily =
        own.unresolvedNames() && !own.unresolvedNames()->family.isEmpty() ? own.unresolvedNames()->family : m_standIn->ownName;
    std::vector<QMIncludedGlyph> records = includedGlyphsFromVariant(settings.value(settingKey::includedGlyphsArray));
    // Glyphs that name the substitute's family are turned back to the project's family; those of
    // other fonts stay as they are.
    for (QMIncludedGlyph& record : records) {
        if (record.font.family == substitute.familyName())
            record.font = QMFont::fontWithFamily(ownFamily);
    }
    // Settings without the array must not gain an empty one, because its presence decides how the
    // glyphs are read on loading.
    if (settings.contains(settingKey::includedGlyphsArray))
        settings.setValue(settingKey::includedGlyphsArray, includedGlyphsVariant(records));
}

void DocumentFonts::settingChanged(const QString& key, const QVariant&, const QVariant& newValue)
{
    if (key == settingKey::includedGlyphsArray) {
        // The cached glyphs are refreshed before the signal, so listeners that ask for them get
        // the new ones.
        readIncludedGlyphs();
        syncSelectedFont();
        Q_EMIT includedGlyphsChanged();
    } else if (key == settingKey::currentFont) {
        currentFontChanged(newValue.value<Font>());
    } else if (key == settingKey::currentFontSize) {
        currentFontSizeChanged(newValue.toDouble());
    }
}

// Name and size follow the font, and currentFontSizeChanged makes the font follow the size.
// Setting size 48 changes the font to 48 points, which comes here, finds 48 already stored and
// stops.
void DocumentFonts::currentFontChanged(const Font& font)
{
    if (font.isNull())
        return;
    // These values are derived from the font, so they get no undo steps of their own.
    m_document.withoutUndoRegistration([&] {
        if (model().valueForKey(settingKey::currentFontName).toString() != font.familyName())
            model().setValue(settingKey::currentFontName, font.familyName());
        if (model().valueForKey(settingKey::currentFontSize).toDouble() != font.pointSize())
            model().setValue(settingKey::currentFontSize, font.pointSize());
    });

    // The font list follows: the family of the font, and its face.
    FontCatalogueEntry* entry = qmFontFromFont(font);
    // A family that is not in the list leaves the previous selection standing.
    if (!entry)
        return;
    if (entry != m_selectedFont) {
        m_selectedFont = entry;
        syncSelectedFont();
        Q_EMIT selectedFontChanged(entry);
    }
    // The face is found by PostScript name. The member is set directly, since setSelectedTypeface
    // would set the project's font once more.
    for (const FontMember& member : entry->availableFontMembers) {
        if (member.postScriptName == font.postScriptName()) {
            if (member.styleName != m_selectedTypeface) {
                m_selectedTypeface = member.styleName;
                Q_EMIT selectedTypefaceChanged(m_selectedTypeface);
            }
            break;
        }
    }
}

// Ignores a size of zero or less, and one the font already has; the latter ends the exchange with
// currentFontChanged.
void DocumentFonts::currentFontSizeChanged(double size)
{
    const Font font = currentFont();
    if (font.isNull() || size <= 0 || font.pointSize() == size)
        return;
    m_document.withoutUndoRegistration(
        [&] { model().setValue(settingKey::currentFont, QVariant::fromValue(font.withSize(size))); });
}

// Sets the font and the file it came from as one undo step. Without a loadedFile, the stored URL
// survives only if the new font comes from that same file.
void DocumentFonts::setProjectFont(const Font& font, const QString& stepName, const std::optional<QUrl>& loadedFile)
{
    QUndoStack& stack = m_document.undoStack();
    // Read once, so that beginMacro and endMacro are either both called or both skipped.
    const bool oneStep = model().undoRegistrationEnabled();
    if (oneStep)
        stack.beginMacro(stepName);
    model().setValue(settingKey::currentFont, QVariant::fromValue(font));
    if (loadedFile) {
        model().setValue(settingKey::loadedFontURL, *loadedFile);
    } else {
        // A project that keeps the URL of a file its font no longer comes from would take the
        // file's first face again when it is next opened.
        const QUrl stored = model().valueForKey(settingKey::loadedFontURL).toUrl();
        // Canonical paths let two routes to one file, such as a link and its target, count as the
        // same.
        if (model().modelDictionary().contains(settingKey::loadedFontURL)
            && (!stored.isLocalFile() || canonicalPath(stored.toLocalFile()) != canonicalPath(font.filePath())))
            model().removeValueForKey(settingKey::loadedFontURL);
    }
    if (oneStep)
        stack.endMacro();
}

// Returns text only when the family gives no usable font. No entry, or the one already selected,
// is not an error and changes nothing.
std::optional<QString> DocumentFonts::selectFontListEntry(FontCatalogueEntry* entry)
{
    if (!entry || entry == m_selectedFont)
        return std::nullopt;
    // The selection moves before the font is set, so currentFontChanged finds this entry already
    // selected and does not announce it again.
    m_selectedFont = entry;
    syncSelectedFont();
    Q_EMIT selectedFontChanged(entry);
    const double size = model().valueForKey(settingKey::currentFontSize).toDouble();
    // A size setting of zero or less falls back to the current font's own size.
    const Font font = entry->fontAtSize(size > 0 ? size : currentFont().pointSize());
    if (font.isNull())
        return tr("The family \"%1\" gives no font that can be opened; the project keeps its font.").arg(entry->name);
    setProjectFont(font, tr("Change Font"));
    return std::nullopt;
}

// Records and announces the style even when no family is selected; the project's font changes only
// if the selected family has a face of that name.
void DocumentFonts::setSelectedTypeface(const QString& styleName)
{
    if (styleName == m_selectedTypeface)
        return;
    m_selectedTypeface = styleName;
    Q_EMIT selectedTypefaceChanged(styleName);
    if (!m_selectedFont)
        return;
    for (const FontMember& member : m_selectedFont->availableFontMembers) {
        if (member.styleName != styleName)
            continue;
        // The project's own font is converted: its size stays, its face changes.
        const Font font = FontService::fontWithPostScriptName(member.postScriptName, currentFont().pointSize());
        if (font.isNull())
            logDiagnostic(QStringLiteral("The face '%1' cannot be opened").arg(member.postScriptName));
        else
            setProjectFont(font, tr("Change Font"));
        // Only the first face with this style name is tried, whether or not it could be opened.
        return;
    }
}

// A different face replaces the font as its own step. With the same face only the size setting is
// written, and only then is continuousSession passed on.
void DocumentFonts::setFont(const Font& font, quint64 continuousSession)
{
    if (font.isNull())
        return;
    if (font.postScriptName() != currentFont().postScriptName())
        // The project's size follows the font's without a step of its own.
        setProjectFont(font, tr("Change Font"));
    else if (font.pointSize() != model().valueForKey(settingKey::currentFontSize).toDouble())
        model().setValue(settingKey::currentFontSize, font.pointSize(), continuousSession);
}

// Adds one point. A step that would pass the limit is dropped rather than cut to it, so a size
// half a point below the limit stays where it is.
void DocumentFonts::increaseFontSize()
{
    const double size = model().valueForKey(settingKey::currentFontSize).toDouble() + 1;
    if (size <= kMaxStepSize)
        model().setValue(settingKey::currentFontSize, size);
}

// Takes off one point and drops a step that would fall below the minimum.
void DocumentFonts::decreaseFontSize()
{
    const double size = model().valueForKey(settingKey::currentFontSize).toDouble() - 1;
    if (size >= kMinStepSize)
        model().setValue(settingKey::currentFontSize, size);
}

// A missing file sets Arial at 64 and returns an alert; a file that gives no fonts returns an
// alert and leaves the project unchanged. Success returns nothing and sets the file's first face.
std::optional<DocumentFonts::Alert> DocumentFonts::loadFontFromURL(const QString& path)
{
    const QString warning = tr("WARNING");
    if (!QFileInfo::exists(path)) {
        QUndoStack& stack = m_document.undoStack();
        const bool oneStep = model().undoRegistrationEnabled();
        if (oneStep)
            stack.beginMacro(tr("Load Font"));
        model().setValue(settingKey::currentFont,
                         QVariant::fromValue(FontService::fontWithFamily(QStringLiteral("Arial"), 64)));
        // Needed when Arial gives a null font, since currentFontChanged ignores that and would
        // leave the old size.
        model().setValue(settingKey::currentFontSize, 64);
        if (oneStep)
            stack.endMacro();
        return Alert{warning, tr("Unable to load font file: %1").arg(path)};
    }
    // The project's size is kept if it is positive; otherwise the faces are opened at 64.
    const double size = model().valueForKey(settingKey::currentFontSize).toDouble();
    const QList<Font> fonts = FontService::fontsFromFile(path, size > 0 ? size : 64);
    if (fonts.isEmpty())
        return Alert{warning, tr("That font file type is not supported!") + QLatin1Char('\n') + path};

    // Our renderer finds the faces through fontconfig, Qt's widgets through their own database. A
    // file refused there (one claiming more faces than are read) is still the project's font.
    FontService::registerFontFileForProcess(path);

    const Font font = fonts.first();
    fontItems();
    // The family must be listed before setProjectFont runs, or currentFontChanged would not find
    // it to select.
    addFamilyIfNew(font.familyName());
    // Sent before the project's font changes, so a directly connected listener should use the font
    // passed and not currentFont.
    Q_EMIT fontLoaded(font);
    // Stored as an absolute path, so that reopening does not depend on the working directory.
    setProjectFont(font, tr("Load Font"), QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return std::nullopt;
}

} // namespace lk
