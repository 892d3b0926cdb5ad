/*
 * Reads JSON text into a tree of QVariant values and writes such a tree back as indented JSON.
 * Reading first decodes the bytes from UTF-8, then a single recursive pass walks the UTF-16 text
 * with one shared position and one shared error string, which stops the walk once it is set.
 * Writing recurses by the type of each variant and appends to one byte array. The two halves agree
 * on numbers and strings: whole numbers within qint64 stay integers, reals stay reals, and half
 * surrogate pairs survive as escapes. A number too large for a double becomes null, not an error.
 */
#include "platform/JsonText.h"

#include "platform/VariantNumbers.h"

#include <QStringDecoder>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace lk {

namespace {

// Serves one run() only, since the position, the value count and the error are not reset. Each
// parse method starts with m_pos on the first character of its construct and, on success, leaves
// it just past the last one. A failure returns a null variant, which is also what the word null
// gives, so callers must test m_error and not the value.
class Parser {
public:
    Parser(const QString& text, int maxDepth, qint64 maxValues)
        : m_text(text), m_maxDepth(maxDepth), m_maxValues(maxValues)
    {
    }

    JsonParseResult run()
    {
        JsonParseResult result;
        skipWhitespace();
        // Text of nothing but whitespace ends here too, with this message instead of a syntax
        // error.
        if (atEnd()) {
            result.error = QStringLiteral("the text is empty");
            return result;
        }
        QVariant value = parseValue(0);
        if (m_error.isEmpty()) {
            skipWhitespace();
            if (!atEnd())
                failSyntax(QStringLiteral("unexpected text after the end"));
        }
        if (!m_error.isEmpty()) {
            result.error = m_error;
            return result;
        }
        result.value = std::move(value);
        return result;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The null character stands for the end of the text, so callers can compare without a bounds
    // check. A real U+0000 in the text looks the same; failUnexpected() tells the two apart with
    // atEnd().
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    void fail(const QString& what)
    {
        if (!m_error.isEmpty())
            return;
        qsizetype line = 1, column = 1;
        for (qsizetype i = 0; i < m_pos && i < m_text.size(); ++i) {
            if (m_text.at(i) == u'\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        m_error = QStringLiteral("%1 at line %2, column %3").arg(what).arg(line).arg(column);
    }

    void failSyntax(const QString& what) { fail(QStringLiteral("the text is not valid JSON: ") + what); }

    void failUnexpected()
    {
        if (atEnd()) {
            failSyntax(QStringLiteral("unexpected end of text"));
            return;
        }
        // Printable ASCII is quoted as it is; anything else is named by its code unit, so é gives
        // U+00e9 and a character outside the basic plane shows the first half of its pair.
        const char16_t c = peek().unicode();
        if (c >= 0x20 && c < 0x7f)
            failSyntax(QStringLiteral("unexpected character '%1'").arg(QChar(c)));
        else
            failSyntax(QStringLiteral("unexpected character U+%1").arg(uint(c), 4, 16, QLatin1Char('0')));
    }

    void skipWhitespace()
    {
        while (!atEnd()) {
            const char16_t c = peek().unicode();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
                return;
            ++m_pos;
        }
    }

    // Moves only on a full match, so after a misspelt word such as "tru" the error still points at
    // its first letter. In "truex" the word matches, and the caller then rejects the x.
    bool consumeWord(QLatin1StringView word)
    {
        if (QStringView(m_text).mid(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    QVariant parseValue(int depth)
    {
        // Containers, scalars and nulls each count as one value, keys do not: [1, 2] counts three.
        // The check comes before anything is built, which bounds the size of the resulting tree.
        if (++m_values > m_maxValues) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("it holds more than %1 values").arg(m_maxValues);
            return QVariant();
        }
        switch (peek().unicode()) {
        case u'{':
            return parseObject(depth + 1);
        case u'[':
            return parseArray(depth + 1);
        case u'"':
            return parseString();
        case u't':
            if (consumeWord(QLatin1StringView("true")))
                return QVariant(true);
            break;
        case u'f':
            if (consumeWord(QLatin1StringView("false")))
                return QVariant(false);
            break;
        case u'n':
            if (consumeWord(QLatin1StringView("null")))
                return QVariant();
            break;
        default:
            if (peek() == u'-' || (peek() >= u'0' && peek() <= u'9'))
                return parseNumber();
            break;
        }
        failUnexpected();
        return QVariant();
    }

    // Guards the call stack, since nested containers recurse through parseValue(). The root is
    // parsed at depth 0 and a container adds one: with a limit of 1, [1] passes and [[1]] fails.
    // It runs before the bracket is consumed, so the error points at that bracket.
    bool enter(int depth)
    {
        if (depth <= m_maxDepth)
            return true;
        fail(QStringLiteral("values are nested deeper than %1 levels").arg(m_maxDepth));
        return false;
    }

    QVariant parseObject(int depth)
    {
        if (!enter(depth))
            return QVariant();
        ++m_pos; // '{'
        QVariantMap map;
        skipWhitespace();
        // The empty object is handled apart because the loop insists on a key. That also makes a
        // trailing comma an error: in {"a":1,} the loop comes round and finds a brace where a
        // quote must be.
        if (peek() == u'}') {
            ++m_pos;
            return map;
        }
        while (m_error.isEmpty()) {
            skipWhitespace();
            if (peek() != u'"') {
                failUnexpected();
                break;
            }
            // A key that fails to parse sets m_error and comes back empty. Nothing after it can
            // replace that message, and the loop ends before the entry is inserted.
            const QString key = parseString().toString();
            skipWhitespace();
            if (peek() != u':') {
                failUnexpected();
                break;
            }
            ++m_pos;
            skipWhitespace();
            QVariant value = parseValue(depth);
            if (!m_error.isEmpty())
                break;
            // A repeated key replaces the earlier value, so the last one wins. The map sorts its
            // keys, so their order in the text is not kept.
            map.insert(key, std::move(value));
            skipWhitespace();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u'}') {
                ++m_pos;
                return map;
            }
            failUnexpected();
        }
        return QVariant();
    }

    QVariant parseArray(int depth)
    {
        if (!enter(depth))
            return QVariant();
        ++m_pos; // '['
        QVariantList list;
        skipWhitespace();
        // As with objects, only a bracket right after the opening one may end an array without a
        // value; in [1,] parseValue() meets the closing bracket and fails.
        if (peek() == u']') {
            ++m_pos;
            return list;
        }
        while (m_error.isEmpty()) {
            skipWhitespace();
            QVariant value = parseValue(depth);
            if (!m_error.isEmpty())
                break;
            list.append(std::move(value));
            skipWhitespace();
            if (peek() == u',') {
                ++m_pos;
                continue;
            }
            if (peek() == u']') {
                ++m_pos;
                return list;
            }
            failUnexpected();
        }
        return QVariant();
    }

    int hexDigit(QChar c) const
    {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    }

    QVariant parseString()
    {
        ++m_pos; // opening quote
        QString out;
        while (true) {
            if (atEnd()) {
                failSyntax(QStringLiteral("unterminated string"));
                return QVariant();
            }
            const QChar c = m_text.at(m_pos);
            if (c == u'"') {
                ++m_pos;
                return out;
            }
            // Raw line feeds and tabs are rejected here as well; they must be written as escapes.
            if (c.unicode() < 0x20) {
                failSyntax(QStringLiteral("control character in a string"));
                return QVariant();
            }
            if (c != u'\\') {
                out.append(c);
                ++m_pos;
                continue;
            }
            ++m_pos;
            const char16_t e = peek().unicode();
            ++m_pos;
            switch (e) {
            case u'"': out.append(u'"'); break;
            case u'\\': out.append(u'\\'); break;
            case u'/': out.append(u'/'); break;
            case u'b': out.append(u'\b'); break;
            case u'f': out.append(u'\f'); break;
            case u'n': out.append(u'\n'); break;
            case u'r': out.append(u'\r'); break;
            case u't': out.append(u'\t'); break;
            case u'u': {
                // Any code unit, lone surrogates included: characters of a project may be
                // halves of a pair, and they must come back as they were.
                char16_t unit = 0;
                // Exactly four hex digits, most significant first: 00e9 runs through 0, 0, 14 and
                // 14 * 16 + 9 = 233, which is é.
                for (int i = 0; i < 4; ++i) {
                    const int d = atEnd() ? -1 : hexDigit(m_text.at(m_pos));
                    if (d < 0) {
                        failSyntax(QStringLiteral("invalid \\u escape"));
                        return QVariant();
                    }
                    unit = char16_t(unit * 16 + d);
                    ++m_pos;
                }
                out.append(QChar(unit));
                break;
            }
            default:
                // Steps back so that the error points at the character after the backslash. If the
                // text ends at the backslash, this also undoes the step past the end.
                --m_pos;
                failSyntax(QStringLiteral("invalid escape in a string"));
                return QVariant();
            }
        }
    }

    // from_chars reports overflow and underflow alike; the digits and the exponent tell which.
    static bool tooLargeForDouble(const std::string& token)
    {
        // Finds the decimal exponent of the first non-zero digit; its sign is enough, as a number
        // out of range is either huge or tiny. 1e-400 gives 0 - 400, so it is too small; 0.001e400
        // gives -3 + 400 = 397, so it is too large.
        size_t i = token[0] == '-' ? 1 : 0;
        long magnitude = 0;
        bool seenNonZero = false;
        long leadingFractionZeros = 0;
        long integerDigits = 0;
        for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
            if (token[i] != '0')
                seenNonZero = true;
            if (seenNonZero)
                ++integerDigits;
        }
        if (i < token.size() && token[i] == '.') {
            for (++i; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
                if (!seenNonZero && token[i] == '0')
                    ++leadingFractionZeros;
                else
                    seenNonZero = true;
            }
        }
        long exponent = 0;
        if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
            ++i;
            const bool negative = i < token.size() && token[i] == '-';
            if (i < token.size() && (token[i] == '-' || token[i] == '+'))
                ++i;
            // The cap keeps a long run of exponent digits from overflowing: one step makes at most
            // 1000000009, which fits even a 32-bit long.
            for (; i < token.size(); ++i)
                exponent = std::min(exponent * 10 + (token[i] - '0'), 100000000L);
            if (negative)
                exponent = -exponent;
        }
        magnitude = (integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1)) + exponent;
        return magnitude > 0;
    }

    // Checks the JSON grammar by hand before converting, because from_chars also takes forms JSON
    // forbids, such as "1." or "inf". A leading zero ends the integer part, so "01" stops after
    // the 0 and the caller rejects the 1.
    QVariant parseNumber()
    {
        const qsizetype start = m_pos;
        auto digits = [this] {
            qsizetype n = 0;
            while (!atEnd() && peek() >= u'0' && peek() <= u'9') {
                ++m_pos;
                ++n;
            }
            return n;
        };
        bool integral = true;
        if (peek() == u'-')
            ++m_pos;
        if (peek() == u'0') {
            ++m_pos;
        } else if (digits() == 0) {
            failUnexpected();
            return QVariant();
        }
        if (peek() == u'.') {
            integral = false;
            ++m_pos;
            if (digits() == 0) {
                failUnexpected();
                return QVariant();
            }
        }
        if (peek() == u'e' || peek() == u'E') {
            integral = false;
            ++m_pos;
            if (peek() == u'+' || peek() == u'-')
                ++m_pos;
            if (digits() == 0) {
                failUnexpected();
                return QVariant();
            }
        }
        const std::string token = m_text.mid(start, m_pos - start).toStdString();
        const char* first = token.data();
        const char* last = token.data() + token.size();
        // A whole number outside qint64 is not an error: 9223372036854775808 falls through and is
        // read as a double, which may round it.
        if (integral) {
            qint64 integer = 0;
            const auto r = std::from_chars(first, last, integer);
            if (r.ec == std::errc() && r.ptr == last)
                return QVariant::fromValue(integer);
        }
        double real = 0;
        const auto r = std::from_chars(first, last, real);
        // Too large gives null, so 1e400 costs only that value and not the document. Too small
        // gives zero with its sign kept.
        if (r.ec == std::errc::result_out_of_range)
            return tooLargeForDouble(token) ? QVariant() : QVariant(token[0] == '-' ? -0.0 : 0.0);
        if (r.ec != std::errc() || !std::isfinite(real))
            return QVariant();
        return QVariant(real);
    }

    // A reference, not a copy: the text must outlive the parser.
    const QString& m_text;
    const int m_maxDepth;
    const qint64 m_maxValues;
    qint64 m_values = 0;
    qsizetype m_pos = 0;
    QString m_error;
};

// Expects a whole code point, not a surrogate; writeString() sorts those out first. For U+20AC the
// three-byte branch gives E2 82 AC.
void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

void appendEscapedUnit(QByteArray& out, char16_t unit)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(unit));
    out.append(buffer);
}

void writeString(QByteArray& out, const QString& s)
{
    out.append('"');
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        switch (u) {
        case u'"': out.append("\\\""); continue;
        case u'\\': out.append("\\\\"); continue;
        case u'\b': out.append("\\b"); continue;
        case u'\f': out.append("\\f"); continue;
        case u'\n': out.append("\\n"); continue;
        case u'\r': out.append("\\r"); continue;
        case u'\t': out.append("\\t"); continue;
        default: break;
        }
        if (u < 0x20) {
            // A complete pair must be joined into one code point before encoding: D83D DE00
            // becomes U+1F600, four bytes. The extra step of i skips the low half, which would
            // otherwise be written again as a lone surrogate.
            appendEscapedUnit(out, u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, s.at(i + 1).unicode()));
            ++i;
        } else if (QChar::isSurrogate(u)) {
            // UTF-8 has no form for half a pair; the escape keeps it.
            appendEscapedUnit(out, u);
        } else {
            appendUtf8(out, u);
        }
    }
    out.append('"');
}

// A template so that to_chars sees the value's own type and picks the shortest digits that restore
// it: the float 0.1 is written as 0.1, where widening it to double first would give
// 0.10000000149011612. JSON has no infinity or NaN, so those become null.
template <typename Real>
void writeReal(QByteArray& out, Real value)
{
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, r.ptr);
    // A real keeps a fraction or an exponent so that it reads back as a real.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    out.append(text.data(), qsizetype(text.size()));
}


void writeValue(QByteArray& out, const QVariant& v, int indent);

void newline(QByteArray& out, int indent)
{
    out.append('\n');
    out.append(QByteArray(indent * 2, ' '));
}

void writeList(QByteArray& out, const QVariantList& list, int indent)
{
    if (list.isEmpty()) {
        out.append("[]");
        return;
    }
    // Lists of numbers alone stay on one line, as in [1, 2, 3]; a single item of another kind puts
    // each item on its own line.
    const bool inline_ = std::all_of(list.begin(), list.end(), isNumberVariant);
    out.append('[');
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out.append(inline_ ? ", " : ",");
        if (!inline_)
            newline(out, indent + 1);
        writeValue(out, list.at(i), indent + 1);
    }
    if (!inline_)
        newline(out, indent);
    out.append(']');
}

void writeMap(QByteArray& out, const QVariantMap& map, int indent)
{
    if (map.isEmpty()) {
        out.append("{}");
        return;
    }
    out.append('{');
    bool first = true;
    // The map iterates in ascending key order, so equal maps give the same order of keys in the
    // text.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!first)
            out.append(',');
        first = false;
        newline(out, indent + 1);
        writeString(out, it.key());
        out.append(": ");
        writeValue(out, it.value(), indent + 1);
    }
    newline(out, indent);
    out.append('}');
}

// Picks the form by the stored type and does not convert between kinds: a string holding digits
// stays a quoted string.
void writeValue(QByteArray& out, const QVariant& v, int indent)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        out.append(v.toBool() ? "true" : "false");
        return;
    case QMetaType::Double:
        writeReal(out, v.toDouble());
        return;
    case QMetaType::Float:
        writeReal(out, v.toFloat());
        return;
    case QMetaType::QString:
        writeString(out, v.toString());
        return;
    case QMetaType::QVariantList:
        writeList(out, v.toList(), indent);
        return;
    case QMetaType::QVariantMap:
        writeMap(out, v.toMap(), indent);
        return;
    // Unsigned 64-bit values have their own case because toLongLong() cannot hold those above
    // 9223372036854775807. parseJson() reads such large ones back as doubles.
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        out.append(QByteArray::number(v.toULongLong()));
        return;
    default:
        // Whatever isIntegerVariant() rejects here is written as null, so a type without a case
        // above loses its value without an error.
        if (isIntegerVariant(v))
            out.append(QByteArray::number(v.toLongLong()));
        else
            out.append("null");
        return;
    }
}

} // namespace

JsonParseResult parseJson(const QByteArray& text, int maxDepth, qint64 maxValues)
{
    // Stateless, so that a sequence cut off at the end counts as an error too. The decoder
    // drops a leading byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so hasError() has a meaning only after
    // this line; holding the result with auto would put the decoding off.
    const QString decoded = decoder.decode(text);
    if (decoder.hasError()) {
        JsonParseResult result;
        result.error = QStringLiteral("the text is not valid UTF-8");
        return result;
    }
    return Parser(decoded, maxDepth, maxValues).run();
}

QByteArray writeJson(const QVariant& value)
{
    QByteArray out;
    writeValue(out, value, 0);
    // The text ends with a line feed, which run() skips as whitespace when it is read back.
    out.append('\n');
    return out;
}

} // namespace lk
