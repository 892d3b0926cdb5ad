/*
 * Loads the shipped unicode block list and turns its text into named code ranges. Reading stops at
 * a size limit, and the parser drops lines it cannot use without reporting them. A file that
 * cannot be opened is logged and gives an empty list, so the result is still a non-null pointer.
 */
#include "fonts/QMUnicodeBlock.h"

#include "platform/CodePoints.h"
#include "platform/DiagnosticLog.h"
#include "platform/Resources.h"

#include <QFile>
#include <cctype>
#include <optional>

namespace lk {

namespace {

// The list is a few kilobytes; anything far larger is not the list.
constexpr qint64 kMaxBlockListBytes = 1 << 20;

std::optional<char32_t> hexCodePoint(QStringView digits)
{
    if (digits.size() < 4 || digits.size() > 6)
        return std::nullopt;
    // toUInt accepts a sign or blanks; a code point here is plain hexadecimal digits.
    for (QChar c : digits) {
        if (!isxdigit(c.toLatin1()))
            return std::nullopt;
    }
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    return ok && value <= kLastCodePoint ? std::optional<char32_t>(char32_t(value)) : std::nullopt;
}

} // namespace

std::vector<QMUnicodeBlock> parseUnicodeBlockList(const QByteArray& text)
{
    std::vector<QMUnicodeBlock> blocks;
    const QString decoded = QString::fromUtf8(text);
    // The line views point into decoded, which must live through the loop; toString copies the
    // name out.
    for (QStringView line : QStringView(decoded).split(QLatin1Char('\n'))) {
        const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
        const qsizetype dots = line.indexOf(QLatin1String(".."));
        // Dots after the semicolon belong to the name, not to a range.
        if (semicolon < 0 || dots < 0 || dots > semicolon)
            continue;
        const std::optional<char32_t> start = hexCodePoint(line.first(dots));
        // In "0000..007F;Basic Latin" the dots are at 4 and the semicolon at 10, so the end code
        // is the 10 - 4 - 2 = 4 characters from position 6.
        const std::optional<char32_t> end = hexCodePoint(line.sliced(dots + 2, semicolon - dots - 2));
        if (!start || !end || *end < *start)
            continue;
        blocks.push_back({line.sliced(semicolon + 1).toString(), *start, *end});
    }
    return blocks;
}

QString unicodeBlockListPath()
{
    return resourcePath(QStringLiteral("UnicodeBlocks.txt"));
}

QMUnicodeBlockList readUnicodeBlockList()
{
    QFile file(unicodeBlockListPath());
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.read(kMaxBlockListBytes);
    else
        logDiagnostic(QStringLiteral("The unicode block list '%1' cannot be read: %2")
                          .arg(unicodeBlockListPath(), file.errorString()));
    return std::make_shared<const std::vector<QMUnicodeBlock>>(parseUnicodeBlockList(text));
}

} // namespace lk
