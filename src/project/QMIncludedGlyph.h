#pragma once
// One included character of a glyph set: its text, its code point, the glyph
// index the project font gave it when the record was made, and the font
// catalogue entry of the project font's family.

#include "project/QMFont.h"

#include <QMetaType>
#include <QString>

namespace lk {

struct QMIncludedGlyph {
    // For a character of several code points: the rest of its composed sequence from this one on.
    QString character;
    char32_t charId = 0;
    quint16 glyphId = 0;
    QMFont font;

    bool operator==(const QMIncludedGlyph&) const = default;
};

} // namespace lk

Q_DECLARE_METATYPE(lk::QMIncludedGlyph)
