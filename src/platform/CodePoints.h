#pragma once
// Characters are Unicode code points throughout: a character beyond U+FFFF is one character
// with one code, never the two UTF-16 halves Qt's strings store it as.

#include <QString>
#include <QStringView>
#include <optional>

namespace lk {

inline constexpr char32_t kLastCodePoint = 0x10FFFF;

inline constexpr bool isSurrogateCode(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// A code a character can have: within Unicode's range and not a surrogate.
inline constexpr bool isCharacterCodePoint(char32_t code)
{
    return code <= kLastCodePoint && !isSurrogateCode(code);
}

// The code point that starts at unit i, and how many units it takes (1 or 2). A lone surrogate
// comes back as itself, one unit long.
struct CodePointAt {
    char32_t code = 0;
    qsizetype units = 0;
};

inline CodePointAt codePointAt(QStringView text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
        return {QChar::surrogateToUcs4(unit, text[i + 1].unicode()), 2};
    return {unit, 1};
}

// The text of one character.
inline QString textOfCodePoint(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

// The first surrogate without its other half: where it stands, counted in characters from 1, and
// its code. Nothing when the text is whole.
struct LoneSurrogate {
    qsizetype position = 0;
    char16_t unit = 0;

    // "U+D83D at character 3", as messages name it.
    QString description() const
    {
        const QString code = QStringLiteral("%1").arg(uint(unit), 4, 16, QLatin1Char('0')).toUpper();
        return QStringLiteral("U+%1 at character %2").arg(code).arg(position);
    }
};

inline std::optional<LoneSurrogate> findLoneSurrogate(QStringView text)
{
    qsizetype position = 1;
    for (qsizetype i = 0; i < text.size(); ++position) {
        const CodePointAt at = codePointAt(text, i);
        if (isSurrogateCode(at.code))
            return LoneSurrogate{position, char16_t(at.code)};
        i += at.units;
    }
    return std::nullopt;
}

} // namespace lk
