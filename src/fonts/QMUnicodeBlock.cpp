#include "fonts/QMUnicodeBlock.h"

#include "platform/DiagnosticLog.h"
#include "platform/Resources.h"

#include <QFile>
#include <cctype>
#include <optional>

namespace lk {

namespace {

// The list is a few kilobytes; anything far larger is not the list.
constexpr qint64 kMaxBlockListBytes = 1 << 20;

std::optional<char16_t> hexCodeUnit(QStringView digits)
{
    if (digits.size() != 4)
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // toUInt accepts a sign or blanks; a code point here is four plain hexadecimal digits.
    for (QChar c : digits) {
        if (!isxdigit(c.toLatin1()))
            return std::nullopt;
    }
    return ok ? std::optional<char16_t>(char16_t(value)) : std::nullopt;
}

} // namespace

std::vector<QMUnicodeBlock> parseUnicodeBlockList(const QByteArray& text)
{
    std::vector<QMUnicodeBlock> blocks;
    const QString decoded = QString::fromUtf8(text);
    for (QStringView line : QStringView(decoded).split(QLatin1Char('\n'))) {
        const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
        if (semicolon < 10)
            continue;
        const std::optional<char16_t> start = hexCodeUnit(line.first(4));
        const std::optional<char16_t> end = hexCodeUnit(line.sliced(6, 4));
        if (!start || !end)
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
