/*
 * Makes a change of the included characters undoable by keeping the whole list before and after,
 * so undo and redo each write one list into the document's settings. Two helpers convert between
 * the records and the variant list stored there. Commands with the same stroke number fold into
 * the first one.
 */
#include "fonts/IncludedGlyphsChange.h"

#include "project/SettingCatalogue.h"
#include "workspace/MyDocument.h"

namespace lk {

namespace {
// Any fixed number: commands only merge with commands of the same id.
constexpr int kStrokeCommandId = 0x4c4b4753;
} // namespace

IncludedGlyphsChange::IncludedGlyphsChange(MyDocument& document, std::vector<QMIncludedGlyph> oldRecords,
                                           std::vector<QMIncludedGlyph> newRecords,
                                           const QString& stepName, int strokeNumber)
    : QUndoCommand(stepName)
    , m_document(document)
    , m_oldRecords(std::move(oldRecords))
    , m_newRecords(std::move(newRecords))
    , m_strokeNumber(strokeNumber)
{
}

QVariant includedGlyphsVariant(const std::vector<QMIncludedGlyph>& records)
{
    QVariantList list;
    list.reserve(qsizetype(records.size()));
    for (const QMIncludedGlyph& record : records)
        list.append(QVariant::fromValue(record));
    return list;
}

std::vector<QMIncludedGlyph> includedGlyphsFromVariant(const QVariant& value)
{
    std::vector<QMIncludedGlyph> records;
    if (value.typeId() != QMetaType::QVariantList)
        return records;
    const QVariantList list = value.toList();
    records.reserve(size_t(list.size()));
    for (const QVariant& item : list) {
        // The type must match exactly; a value that could merely be converted is skipped.
        if (item.metaType() == QMetaType::fromType<QMIncludedGlyph>())
            records.push_back(item.value<QMIncludedGlyph>());
    }
    return records;
}

void IncludedGlyphsChange::store(const std::vector<QMIncludedGlyph>& records)
{
    // Undo registration is off during the write, because this command is already the undo step for
    // it.
    m_document.withoutUndoRegistration(
        [&] { m_document.model().setValue(settingKey::includedGlyphsArray, includedGlyphsVariant(records)); });
}

void IncludedGlyphsChange::redo() { store(m_newRecords); }
void IncludedGlyphsChange::undo() { store(m_oldRecords); }

// An id of -1 tells QUndoStack not to try merging.
int IncludedGlyphsChange::id() const { return m_strokeNumber == kNoStroke ? -1 : kStrokeCommandId; }

bool IncludedGlyphsChange::mergeWith(const QUndoCommand* other)
{
    // QUndoStack calls this only for commands with equal ids, which is what the cast relies on.
    const auto* next = static_cast<const IncludedGlyphsChange*>(other);
    if (next->m_strokeNumber != m_strokeNumber)
        return false;
    // The old list stays: a step from A to AB followed by one from AB to ABC becomes A to ABC.
    m_newRecords = next->m_newRecords;
    // A stroke that came back to where it started leaves no step.
    setObsolete(m_newRecords == m_oldRecords);
    return true;
}

} // namespace lk
