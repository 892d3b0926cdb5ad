// The user's per-glyph adjustments: the three deltas and a picture in place of the rendered
// glyph. Every change goes through the Model as an undo step; the records follow the stored
// values (on undo and redo too), each the record of the character whose value changed.

#include "platform/Image.h"
#include "project/SettingCatalogue.h"
#include "project/SettingStepNames.h"
#include "workspace/DocumentGlyphCache.h"
#include "workspace/MyDocument.h"

#include <QFileInfo>

namespace lk {

// Goes by the suffix after the last dot, in either case, and never opens the file: "a.b.PNG" gives
// "png" and passes, while a name without a dot gives an empty suffix and fails.
bool DocumentGlyphCache::isPictureFileName(const QString& path)
{
    static const QStringList extensions{QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("gif"),
                                        QStringLiteral("tiff"), QStringLiteral("jpg"), QStringLiteral("jpeg")};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

// An empty character or a value equal to the stored one returns before the Model is touched, so
// setting the same number twice adds no second undo step.
void DocumentGlyphCache::setGlyphMetric(const QString& character, const QString& key, double value)
{
    if (character.isEmpty())
        return;
    if (m_document.model().metricValueForCharacter(character, key) == QVariant(value))
        return;
    m_document.model().setMetricValue(value, character, key, true);
}

// Returns nothing on success and otherwise a message for the user. The suffix is checked before
// the file is read, so a wrong type gets its own message; a null image after that covers both an
// unreadable and an oversized picture.
std::optional<QString> DocumentGlyphCache::setManualImageFromFile(const Record& record, const QString& path)
{
    if (!record)
        return tr("No glyph to take the picture.");
    const QString name = QFileInfo(path).fileName();
    if (!isPictureFileName(path))
        return tr("\"%1\" is not a PNG, BMP, GIF, TIFF or JPEG picture.").arg(name);
    const Image picture = Image::fromFile(path);
    if (picture.isNull())
        return tr("\"%1\" could not be read as a picture, or it is larger than %2 pixels.")
            .arg(name)
            .arg(Image::kMaxDecodedPixels);
    setManualImage(record, picture);
    return std::nullopt;
}

// The record must not be null: it is used without a check, which setManualImageFromFile makes for
// its own call. The macro joins all the stores into one step, so a single undo takes back the
// picture and its flag together.
void DocumentGlyphCache::setManualImage(const Record& record, const Image& picture)
{
    Model& model = m_document.model();
    const QString& character = record->source.character;
    QUndoStack& stack = m_document.undoStack();
    stack.beginMacro(glyphMetricStepName(glyphMetricKey::image));
    if (model.metricsForCharacter(character).isEmpty()) {
        for (QLatin1String key :
             {glyphMetricKey::xAdvanceDelta, glyphMetricKey::xOffsetDelta, glyphMetricKey::yOffsetDelta})
            model.setMetricValue(0.0, character, key, false);
    }
    // The picture is stored before the flag. resetGlyphImage clears only the flag, so an older
    // picture may still be stored; with the flag raised first, storedMetricChanged would find that
    // one and show it until the new picture arrived.
    model.setMetricValue(QVariant::fromValue(picture), character, glyphMetricKey::image, true);
    model.setMetricValue(true, character, glyphMetricKey::manualImage, true);
    stack.endMacro();
}

// Only the flag is cleared; the picture stays stored. The record itself is not changed here but in
// storedMetricChanged, which also asks for the font's glyph again.
void DocumentGlyphCache::resetGlyphImage(const Record& record)
{
    if (!record || !record->adjustments.manualImage)
        return;
    m_document.model().setMetricValue(false, record->source.character, glyphMetricKey::manualImage, true);
}

void DocumentGlyphCache::resetAllGlyphMetrics()
{
    QUndoStack& stack = m_document.undoStack();
    stack.beginMacro(tr("Reset All Glyph Metrics"));
    const Records records = m_glyphArray;
    for (const Record& record : records) {
        for (QLatin1String key :
             {glyphMetricKey::xAdvanceDelta, glyphMetricKey::xOffsetDelta, glyphMetricKey::yOffsetDelta})
            setGlyphMetric(record->source.character, key, 0.0);
    }
    stack.endMacro();
    requestPreviewRedraw();
}

void DocumentGlyphCache::resetAllGlyphImages()
{
    QUndoStack& stack = m_document.undoStack();
    stack.beginMacro(tr("Reset All Glyph Images"));
    // A copy is walked because clearing a flag leads to storedMetricChanged and from there to
    // updateGlyphCache; the loop must not depend on m_glyphArray staying as it is meanwhile.
    const Records records = m_glyphArray;
    for (const Record& record : records) {
        if (record->adjustments.manualImage)
            m_document.model().setMetricValue(false, record->source.character, glyphMetricKey::manualImage, true);
    }
    stack.endMacro();
}

// The index is built at the first request, and an empty index counts as not built. Code that
// changes which records exist must therefore clear it, while mere sorting of m_glyphArray leaves
// it valid. The result is a reference into the index, so it must not be held across such a
// clearing.
const DocumentGlyphCache::Records& DocumentGlyphCache::recordsOfCharacter(const QString& character)
{
    if (m_recordsByCharacter.isEmpty()) {
        for (const Record& record : m_glyphArray)
            m_recordsByCharacter[record->source.character].push_back(record);
    }
    static const Records none;
    // Looked up without inserting: operator[] would add an empty entry for an unknown character,
    // and on an empty index that entry would make it look built.
    const auto found = m_recordsByCharacter.constFind(character);
    return found == m_recordsByCharacter.constEnd() ? none : *found;
}

// Brings the records in line with what is stored now. The values are read back from the Model
// instead of being passed in, so an edit, an undo and a redo all take the same path.
void DocumentGlyphCache::storedMetricChanged(const QString& character, const QString& key)
{
    const QVariantMap stored = m_document.model().metricsForCharacter(character);
    const SettingsDictionary entry(stored);
    bool pictureChanged = false;
    bool backToTheFont = false;
    for (const Record& record : recordsOfCharacter(character)) {
        if (key == glyphMetricKey::xAdvanceDelta)
            record->adjustments.xAdvanceDelta = entry.doubleValueForKey(key);
        else if (key == glyphMetricKey::xOffsetDelta)
            record->adjustments.xOffsetDelta = entry.doubleValueForKey(key);
        else if (key == glyphMetricKey::yOffsetDelta)
            record->adjustments.yOffsetDelta = entry.doubleValueForKey(key);
        else if (key == glyphMetricKey::manualImage || key == glyphMetricKey::image) {
            // Either key can arrive first, so both are judged together: the picture is used only
            // while the flag is on and the picture is not null. A picture stored with the flag
            // still off changes nothing on a record that shows the font's glyph.
            const std::optional<Image> picture = entry.objectForKey<Image>(glyphMetricKey::image);
            if (entry.boolValueForKey(glyphMetricKey::manualImage) && picture && !picture->isNull()) {
                record->render.image = *picture;
                record->updatesForManualImage();
                m_pictureCharacters.insert(record->source.charID);
                pictureChanged = true;
            } else if (record->adjustments.manualImage) {
                record->adjustments.manualImage = false;
                m_pictureCharacters.remove(record->source.charID);
                backToTheFont = true;
            }
        }
    }
    Q_EMIT glyphRecordChanged(character);
    // The loop only notes what happened, so several records of one character cost one layout or
    // one fill. A picture can change the glyph's size, which calls for sorting and placing again;
    // a changed delta needs only the preview redraw below.
    if (pictureChanged)
        updateTextureAtlas();
    // The glyph's outline and metrics are read from the font again, then it is rendered.
    if (backToTheFont)
        updateGlyphCache();
    requestPreviewRedraw();
}

} // namespace lk
