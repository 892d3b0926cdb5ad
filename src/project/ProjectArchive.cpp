#include "project/ProjectArchive.h"

#include "platform/CodePoints.h"
#include "project/ExportConfig.h"
#include "project/GradientColor.h"
#include "project/QMFont.h"
#include "project/QMIncludedGlyph.h"

#include <algorithm>
#include <limits>

namespace lk {

namespace {

quint64 integerBits(const QVariantMap& fields, const QString& key)
{
    return static_cast<quint64>(archiveIntegerField(fields, key).value_or(0));
}

// A glyph index keeps its low 16 bits, as the 16-bit field it was written from.
quint16 low16Bits(const QVariantMap& fields, const QString& key)
{
    return static_cast<quint16>(integerBits(fields, key) & 0xFFFFu);
}

// A code point is kept whole. Beyond Unicode's range the value keeps its low 16 bits, as files
// have always been read, when character codes were 16-bit.
char32_t characterCode(const QVariantMap& fields)
{
    const quint64 value = integerBits(fields, QStringLiteral("charId"));
    return value <= kLastCodePoint ? char32_t(value) : char32_t(value & 0xFFFFu);
}

// Older files stored a character beyond U+FFFF as two records, one per UTF-16 half; the first
// holds the whole character in its text and is read as that character. The second, a lone low
// surrogate, is left for the glyph sets to skip.
char32_t mendedSurrogateHalf(char32_t code, const QString& character)
{
    if (!QChar::isHighSurrogate(code) || character.isEmpty())
        return code;
    const CodePointAt first = codePointAt(character, 0);
    return first.units == 2 && QChar::highSurrogate(first.code) == code ? first.code : code;
}

float floatField(const QVariantMap& fields, const QString& key)
{
    const double v = archiveNumberField(fields, key).value_or(0.0);
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(v, -limit, limit));
}

ArchiveClass qmFontClass()
{
    return ArchiveClass{
        QStringLiteral("QMFont"), QMetaType::fromType<QMFont>(),
        [](const QVariant& value, const ArchiveCoder&) {
            const QMFont font = value.value<QMFont>();
            return QVariantMap{{QStringLiteral("collection"), font.collection},
                               {QStringLiteral("family"), font.family},
                               {QStringLiteral("name"), font.name}};
        },
        [](const QVariantMap& fields, const ArchiveCoder&) {
            // The entry is set up again from its family; the other keys are not trusted.
            const std::optional<QString> family = archiveStringField(fields, QStringLiteral("family"));
            return QVariant::fromValue(family ? QMFont::fontWithFamily(*family) : QMFont());
        }};
}

ArchiveClass includedGlyphClass()
{
    return ArchiveClass{
        QStringLiteral("QMIncludedGlyph"), QMetaType::fromType<QMIncludedGlyph>(),
        [](const QVariant& value, const ArchiveCoder& coder) {
            const QMIncludedGlyph glyph = value.value<QMIncludedGlyph>();
            return QVariantMap{{QStringLiteral("character"), glyph.character},
                               {QStringLiteral("charId"), qint64(glyph.charId)},
                               {QStringLiteral("glyphId"), qint64(glyph.glyphId)},
                               {QStringLiteral("font"), coder.encode(QVariant::fromValue(glyph.font))}};
        },
        [](const QVariantMap& fields, const ArchiveCoder& coder) {
            QMIncludedGlyph glyph;
            glyph.character = archiveStringField(fields, QStringLiteral("character")).value_or(QString());
            glyph.charId = mendedSurrogateHalf(characterCode(fields), glyph.character);
            glyph.glyphId = low16Bits(fields, QStringLiteral("glyphId"));
            const QVariant font = coder.decode(fields.value(QStringLiteral("font")));
            if (font.metaType() == QMetaType::fromType<QMFont>())
                glyph.font = font.value<QMFont>();
            return QVariant::fromValue(glyph);
        }};
}

ArchiveClass exportConfigClass()
{
    return ArchiveClass{
        QStringLiteral("ExportConfig"), QMetaType::fromType<ExportConfig>(),
        [](const QVariant& value, const ArchiveCoder&) {
            const ExportConfig config = value.value<ExportConfig>();
            QVariantMap fields{{QStringLiteral("overwrite"), config.overwrite},
                               {QStringLiteral("kerningInfo"), config.kerningInfo},
                               {QStringLiteral("outline"), config.outlineFlag},
                               {QStringLiteral("exportType"), qint64(config.exportType)},
                               {QStringLiteral("relativeSize"), config.relativeSize},
                               {QStringLiteral("filename"), config.filename}};
            // Without a preset the configuration is stored as it always was.
            if (!config.enginePreset.isEmpty())
                fields.insert(QStringLiteral("enginePreset"), config.enginePreset);
            return fields;
        },
        [](const QVariantMap& fields, const ArchiveCoder&) {
            // Every field is read, so a missing key gives NO, 0, 0.0 or no name rather than
            // the default of a new configuration.
            ExportConfig config;
            config.overwrite = archiveBoolField(fields, QStringLiteral("overwrite")).value_or(false);
            config.kerningInfo = archiveBoolField(fields, QStringLiteral("kerningInfo")).value_or(false);
            config.outlineFlag = archiveBoolField(fields, QStringLiteral("outline")).value_or(false);
            const qint64 type = archiveIntegerField(fields, QStringLiteral("exportType")).value_or(0);
            config.exportType = int(std::clamp<qint64>(type, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max()));
            config.relativeSize = floatField(fields, QStringLiteral("relativeSize"));
            config.filename = archiveStringField(fields, QStringLiteral("filename")).value_or(QString());
            // An unknown name is kept as it is: the sheet flags it and the export says so.
            config.enginePreset = archiveStringField(fields, QStringLiteral("enginePreset")).value_or(QString());
            return QVariant::fromValue(config);
        }};
}

ArchiveClass gradientColorClass()
{
    return ArchiveClass{
        QStringLiteral("GradientColor"), QMetaType::fromType<GradientColor>(),
        [](const QVariant& value, const ArchiveCoder& coder) {
            const GradientColor stop = value.value<GradientColor>();
            return QVariantMap{{QStringLiteral("location"), stop.location},
                               {QStringLiteral("color"), coder.encode(QVariant::fromValue(stop.color))}};
        },
        [](const QVariantMap& fields, const ArchiveCoder& coder) {
            // A stop is nothing without its colour.
            const QVariant color = coder.decode(fields.value(QStringLiteral("color")));
            if (color.metaType() != QMetaType::fromType<Color>())
                return QVariant();
            const float location = std::clamp(floatField(fields, QStringLiteral("location")), 0.0f, 1.0f);
            return QVariant::fromValue(GradientColor{location, color.value<Color>()});
        }};
}

} // namespace

const ArchiveClassTable& projectArchiveClasses()
{
    static const ArchiveClassTable table = [] {
        ArchiveClassTable classes = ArchiveClassTable::withPlatformClasses();
        classes.add(qmFontClass());
        classes.add(includedGlyphClass());
        classes.add(exportConfigClass());
        classes.add(gradientColorClass());
        return classes;
    }();
    return table;
}

} // namespace lk
