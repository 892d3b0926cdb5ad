#pragma once
// The unicode block list: which ranges of planes 0, 1 and 2 the character grid offers, by name,
// in the order of the list the application ships ("UnicodeBlocks.txt").

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace lk {

struct QMUnicodeBlock {
    QString name;
    char32_t start = 0; // first code point, included
    char32_t end = 0;   // last code point, included

    bool operator==(const QMUnicodeBlock&) const = default;
};

// Shared by every catalogue entry of a font list.
using QMUnicodeBlockList = std::shared_ptr<const std::vector<QMUnicodeBlock>>;

// Lines of the form "XXXX..YYYY;Name", separated by line feeds: four to six hexadecimal digits,
// "..", as many digits again, ";" and the name (everything after the ";"). Lines without that
// layout, or naming codes beyond U+10FFFF or a range that ends before it starts, are skipped.
std::vector<QMUnicodeBlock> parseUnicodeBlockList(const QByteArray& text);

// The list shipped with the application; empty when the file is missing or unreadable.
QMUnicodeBlockList readUnicodeBlockList();
QString unicodeBlockListPath();

} // namespace lk
