#pragma once
// One edit of the included characters as an undo step: the whole record list before and after.
// The presses of one grid stroke (a press and the drag that follows it) merge into one step.

#include "project/QMIncludedGlyph.h"

#include <QUndoCommand>
#include <QVariant>
#include <vector>

namespace lk {

class MyDocument;

class IncludedGlyphsChange : public QUndoCommand {
public:
    static constexpr int kNoStroke = -1;

    IncludedGlyphsChange(MyDocument& document, std::vector<QMIncludedGlyph> oldRecords,
                         std::vector<QMIncludedGlyph> newRecords, const QString& stepName,
                         int strokeNumber);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void store(const std::vector<QMIncludedGlyph>& records);

    MyDocument& m_document;
    std::vector<QMIncludedGlyph> m_oldRecords;
    std::vector<QMIncludedGlyph> m_newRecords;
    int m_strokeNumber;
};

// The records as the settings hold them, and back; items of another type are left out.
QVariant includedGlyphsVariant(const std::vector<QMIncludedGlyph>& records);
std::vector<QMIncludedGlyph> includedGlyphsFromVariant(const QVariant& value);

} // namespace lk
