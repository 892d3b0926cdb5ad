/*
 * Lays the included characters out row by row in a fixed number of columns, reading the records
 * from DocumentFonts on each call. Its one piece of derived state is a copy of the project font at
 * display size, renewed when the current font setting changes. A change of the characters resets
 * the model, since the number of rows may change with it.
 */
#include "fonts/SelectedGlyphsModel.h"

#include "fonts/DocumentFonts.h"
#include "fonts/GlyphTableRoles.h"
#include "platform/CodePoints.h"
#include "project/SettingCatalogue.h"
#include "workspace/MyDocument.h"

namespace lk {

SelectedGlyphsModel::SelectedGlyphsModel(DocumentFonts& fonts, int columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_fonts(fonts)
    , m_columns(columns)
{
    connect(&fonts, &DocumentFonts::includedGlyphsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&fonts.document().model(), &Model::valueChanged, this, [this](const QString& key) {
        if (key == settingKey::currentFont)
            updateDisplayFont();
    });
    updateDisplayFont();
}

void SelectedGlyphsModel::updateDisplayFont()
{
    const Font font = m_fonts.document().model().valueForKey(settingKey::currentFont).value<Font>();
    // A missing font stays a null font; any other takes the display size, whatever size the
    // project uses.
    m_displayFont = font.isNull() ? Font() : font.withSize(kDisplayPointSize);
    // No roles are named, which tells views that everything may have changed; both the font and
    // the glyph indexes depend on the new font.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, m_columns - 1));
}

int SelectedGlyphsModel::rowCount(const QModelIndex& parent) const
{
    const int count = int(m_fonts.includedGlyphsArray().size());
    // Rounds up, so 13 records in 6 columns take (13 + 5) / 6 = 3 rows. The column count must not
    // be zero.
    return parent.isValid() ? 0 : (count + m_columns - 1) / m_columns;
}

int SelectedGlyphsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

const QMIncludedGlyph* SelectedGlyphsModel::recordAt(int row, int column) const
{
    if (row < 0 || column < 0 || column >= m_columns)
        return nullptr;
    const size_t n = size_t(row) * size_t(m_columns) + size_t(column);
    const std::vector<QMIncludedGlyph>& records = m_fonts.includedGlyphsArray();
    // The result points into the list itself and is good only until that list changes.
    return n < records.size() ? &records[n] : nullptr;
}

QVariant SelectedGlyphsModel::data(const QModelIndex& index, int role) const
{
    const QMIncludedGlyph* record = recordAt(index.row(), index.column());
    if (!record)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return textOfCodePoint(record->charId);
    case Qt::ToolTipRole:
        return QStringLiteral("U+%1").arg(uint(record->charId), 4, 16, QLatin1Char('0')).toUpper();
    case GlyphFontRole:
        return QVariant::fromValue(m_displayFont);
    case GlyphIndexRole:
        return m_displayFont.glyphIndexForCharacter(record->charId);
    case GlyphSelectedRole:
        return false;
    case GlyphCharIdRole:
        return int(record->charId);
    default:
        return {};
    }
}

} // namespace lk
