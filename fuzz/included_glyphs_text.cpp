// Included characters arrive as text from outside: the "-in" argument and the file named by
// "-inf". Any text must split into composed character sequences that cover it exactly, in
// bounded pieces, and give one included glyph record per code unit; any file must be refused
// with the reason or give every character it holds, and the blank, in bounded length.

#include "cli/IncludedGlyphsFile.h"
#include "generator/GlyphGenerator.h"
#include "generator/GlyphSet.h"
#include "platform/FontService.h"

#include "FuzzInputFile.h"

#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <cstdlib>

namespace {

lk::GlyphGenerator& generatorWithFixtureFont()
{
    static lk::GlyphGenerator generator = [] {
        const QList<lk::Font> fonts = lk::FontService::fontsFromFile(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 32);
        if (fonts.isEmpty())
            std::abort();
        lk::SettingsDictionary settings;
        settings.setValue(QStringLiteral("currentFont"), QVariant::fromValue(fonts.first()));
        settings.setValue(QStringLiteral("currentFontName"), fonts.first().familyName());
        settings.setIntValue(32, QStringLiteral("currentFontSize"));
        return lk::GlyphGenerator(settings);
    }();
    return generator;
}

void checkSequences(const QString& text)
{
    QString joined;
    for (QStringView sequence : lk::composedCharacterSequences(text)) {
        if (sequence.isEmpty() || sequence.size() > lk::kMaxComposedSequenceLength)
            std::abort();
        joined += sequence;
        // A piece never ends inside a surrogate pair.
        if (sequence.back().isHighSurrogate() && joined.size() < text.size() && text.at(joined.size()).isLowSurrogate())
            std::abort();
    }
    if (joined != text)
        std::abort();
}

void checkRecords(const QString& text)
{
    lk::GlyphGenerator& generator = generatorWithFixtureFont();
    generator.includedGlyphsArray.clear();
    generator.includedGlyphsFromString(text);
    const auto& records = generator.includedGlyphsArray;
    if (qsizetype(records.size()) != text.size())
        std::abort();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const lk::QMIncludedGlyph& record = records[size_t(i)];
        // Each record is its own code unit followed by the rest of its sequence.
        if (record.charId != text.at(i).unicode() || record.character.isEmpty()
            || !QStringView(text).sliced(i).startsWith(record.character))
            std::abort();
    }
}

QSet<char16_t> codeUnits(const QString& text)
{
    QSet<char16_t> units;
    for (QChar c : text)
        units.insert(c.unicode());
    return units;
}

void checkIncludedGlyphsFile(const uint8_t* data, size_t size)
{
    static lk::fuzz::InputFile input(QStringLiteral(".txt"));
    const auto read = lk::readIncludedGlyphsFile(input.write(data, size));

    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(data, qsizetype(size)));
    if (decoder.hasError()) {
        if (!std::holds_alternative<lk::IncludedGlyphsFileError>(read)
            || std::get<lk::IncludedGlyphsFileError>(read).description.isEmpty())
            std::abort();
        return;
    }
    if (!std::holds_alternative<QString>(read))
        std::abort();
    text += QLatin1Char(' ');
    const QString& characters = std::get<QString>(read);
    if (codeUnits(characters) != codeUnits(text) || characters.size() > text.size() * lk::kMaxComposedSequenceLength)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    checkSequences(text);
    checkRecords(text);
    checkIncludedGlyphsFile(data, size);
    return 0;
}
