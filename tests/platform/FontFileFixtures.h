#pragma once
// Font files for the font tests: the two Debian fixture fonts, and copies of them
// altered byte by byte (a renamed family, a broken head table, a cut-off file) in a
// temporary folder.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace lk::test {

inline QString dejaVuSansPath() { return QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }
inline QString dejaVuSansBoldPath() { return QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"); }
inline QString liberationSansPath()
{
    return QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

struct TableSpan {
    qsizetype offset = 0;
    qsizetype length = 0;
};

// Where a table lies in an sfnt file, read from the table directory.
inline std::optional<TableSpan> findTable(const QByteArray& font, const char tag[4])
{
    const int count = (quint8(font.at(4)) << 8) | quint8(font.at(5));
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 12 + 16 * i;
        if (font.mid(entry, 4) == QByteArray(tag, 4))
            return TableSpan{qsizetype(bigEndian32(font, entry + 8)), qsizetype(bigEndian32(font, entry + 12))};
    }
    return std::nullopt;
}

// Replaces every occurrence of `from` by `to` (same length) inside the name table, both in the
// UTF-16 big-endian names and in the single-byte Macintosh ones.
inline QByteArray renameInNameTable(QByteArray font, const QString& from, const QString& to)
{
    const auto span = findTable(font, "name");
    if (!span || from.size() != to.size())
        return QByteArray();
    auto utf16BigEndian = [](const QString& s) {
        QByteArray out;
        for (QChar c : s) {
            out.append(char(c.unicode() >> 8));
            out.append(char(c.unicode() & 0xFF));
        }
        return out;
    };
    QByteArray table = font.mid(span->offset, span->length);
    table.replace(utf16BigEndian(from), utf16BigEndian(to));
    table.replace(from.toLatin1(), to.toLatin1());
    font.replace(span->offset, span->length, table);
    return font;
}

// The same font claiming zero units per em (head table, offset 18).
inline QByteArray withZeroUnitsPerEm(QByteArray font)
{
    const auto span = findTable(font, "head");
    if (!span)
        return QByteArray();
    font[span->offset + 18] = 0;
    font[span->offset + 19] = 0;
    return font;
}

// The same font with its glyph data overwritten by noise (a fixed sequence): the tables are
// all there, so FreeType opens it, but no outline in it can be trusted.
inline QByteArray withNoiseInGlyphData(QByteArray font)
{
    const auto span = findTable(font, "glyf");
    if (!span)
        return QByteArray();
    quint32 state = 12345;
    for (qsizetype i = 0; i < span->length; ++i) {
        state = state * 1103515245u + 12345u;
        font[span->offset + i] = char(state >> 24);
    }
    return font;
}

} // namespace lk::test
