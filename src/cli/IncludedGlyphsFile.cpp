#include "cli/IncludedGlyphsFile.h"

#include "generator/GlyphSet.h"
#include "platform/Files.h"

#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

namespace lk {

namespace {

// Every suffix of every composed character sequence (the whole sequence, then from its second
// character on, and so on), each one only where it first occurs.
QString distinctComposedSuffixes(const QString& text)
{
    QString result;
    QSet<QString> seen;
    for (QStringView sequence : composedCharacterSequences(text)) {
        forEachCharacterOf(sequence, [&](char32_t, QStringView suffixView) {
            const QString suffix = suffixView.toString();
            if (seen.contains(suffix))
                return;
            seen.insert(suffix);
            result += suffix;
        });
    }
    return result;
}

} // namespace

std::variant<QString, IncludedGlyphsFileError> readIncludedGlyphsFile(const QString& path)
{
    const ReadResult read = readFile(path, kMaxIncludedGlyphsFileBytes);
    if (!read.ok)
        return IncludedGlyphsFileError{read.error};

    // Stateless: a sequence cut off at the end of the file counts as an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(read.bytes);
    if (decoder.hasError()) {
        return IncludedGlyphsFileError{
            QStringLiteral("The file \u201c%1\u201d couldn\u2019t be opened using text encoding Unicode (UTF-8).")
                .arg(QFileInfo(path).fileName())};
    }
    text += QLatin1Char(' ');
    return distinctComposedSuffixes(text);
}

} // namespace lk
