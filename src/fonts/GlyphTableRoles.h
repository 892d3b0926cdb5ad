#pragma once
// What the character tables' models give their cell painter besides the character itself.

#include <Qt>

namespace lk {

enum GlyphTableRole {
    GlyphFontRole = Qt::UserRole + 1, // lk::Font the cell is drawn with
    GlyphIndexRole,                   // quint16 glyph in that font; 0 draws the character as text
    GlyphSelectedRole,                // bool: the character is included
    GlyphCharIdRole,                  // int code unit
};

} // namespace lk
