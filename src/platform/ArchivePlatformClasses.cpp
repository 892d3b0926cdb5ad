// The archive form of the platform's value classes.

#include "platform/Archive.h"

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/FontService.h"
#include "platform/Gradient.h"
#include "platform/Image.h"

#include <QUrl>
#include <QVariantList>
#include <algorithm>
#include <cmath>

namespace lk {

namespace {

// Converts colours, fonts, pictures, gradients and URLs to and from the named fields of an archive
// record. A builder function for each class pairs its record name and type with an encoder and a
// decoder, and withPlatformClasses gathers the results into one table. Encoders return the fields
// without "$class"; decoders treat the fields as unverified input and answer an invalid QVariant
// when the value cannot be built. Colours and gradient stops share the same four-number form.
// Fonts differ from the rest: one that cannot be found still decodes to a Font value that carries
// its names.
QVariantList colorComponents(const Color& c)
{
    return QVariantList{c.red, c.green, c.blue, c.alpha};
}

// Four numbers, each clamped to 0...1, or nothing.
std::optional<Color> colorFromComponents(const QVariant& v)
{
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = v.toList();
    if (list.size() != 4)
        return std::nullopt;
    double c[4];
    for (int i = 0; i < 4; ++i) {
        const QVariant& component = list.at(i);
        // The coder hands over JSON integers as qint64 and reals as double, so these two types
        // cover every number. A string or bool refuses the whole colour: [1, 0, 0, "1"] gives
        // nothing.
        if (component.typeId() != QMetaType::LongLong && component.typeId() != QMetaType::Double)
            return std::nullopt;
        // Out-of-range numbers are pulled in rather than refused: [1.5, -0.2, 0, 1] reads as 1, 0,
        // 0, 1.
        c[i] = std::clamp(component.toDouble(), 0.0, 1.0);
    }
    return Color{c[0], c[1], c[2], c[3]};
}

ArchiveClass colorClass()
{
    return ArchiveClass{
        QStringLiteral("Color"), QMetaType::fromType<Color>(),
        [](const QVariant& value, const ArchiveCoder&) {
            return QVariantMap{{QStringLiteral("rgba"), colorComponents(value.value<Color>())}};
        },
        [](const QVariantMap& fields, const ArchiveCoder&) {
            // A missing "rgba" key yields an invalid QVariant, which fails the list test and so
            // drops the colour like a malformed one.
            const std::optional<Color> color = colorFromComponents(fields.value(QStringLiteral("rgba")));
            return color ? QVariant::fromValue(*color) : QVariant();
        }};
}

bool sameFace(const Font& a, const Font& b)
{
    // The face index is compared as well as the path because one font collection file can hold
    // several faces. A null font matches nothing, not even another null font.
    return !a.isNull() && !b.isNull() && a.filePath() == b.filePath() && a.faceIndex() == b.faceIndex();
}

ArchiveClass fontClass()
{
    return ArchiveClass{
        QStringLiteral("Font"), QMetaType::fromType<Font>(),
        [](const QVariant& value, const ArchiveCoder&) {
            const Font font = value.value<Font>();
            // An unresolved font has no face to ask for its names, so the names it was read with
            // go back out and survive repeated loading and saving.
            if (const Font::UnresolvedNames* names = font.unresolvedNames()) {
                QVariantMap fields{{QStringLiteral("postScriptName"), names->postScriptName},
                                   {QStringLiteral("family"), names->family},
                                   {QStringLiteral("pointSize"), font.pointSize()}};
                if (!names->filePath.isEmpty())
                    fields.insert(QStringLiteral("file"), names->filePath);
                return fields;
            }
            QVariantMap fields{{QStringLiteral("postScriptName"), font.postScriptName()},
                               {QStringLiteral("family"), font.familyName()},
                               {QStringLiteral("pointSize"), font.pointSize()}};
            // A face the name does not find again (a font opened from a file) keeps its file.
            if (!font.isNull()
                && !sameFace(font, FontService::fontWithPostScriptName(font.postScriptName(), font.pointSize())))
                fields.insert(QStringLiteral("file"), font.filePath());
            return fields;
        },
        [](const QVariantMap& fields, const ArchiveCoder&) {
            // Absent or mistyped strings become empty, which the steps below take as "not
            // recorded".
            const QString postScriptName = archiveStringField(fields, QStringLiteral("postScriptName")).value_or(QString());
            const QString family = archiveStringField(fields, QStringLiteral("family")).value_or(QString());
            const QString file = archiveStringField(fields, QStringLiteral("file")).value_or(QString());
            const double pointSize = archiveNumberField(fields, QStringLiteral("pointSize")).value_or(0.0);
            Font font;
            if (!postScriptName.isEmpty())
                font = FontService::fontWithPostScriptName(postScriptName, pointSize);
            if (font.isNull())
                font = FontService::fontFromFile(file, postScriptName, pointSize);
            // The family comes last because it identifies a face least precisely; it is tried only
            // while the font is still null.
            if (font.isNull() && !family.isEmpty())
                font = FontService::fontWithFamily(family, pointSize);
            // A font that resolves to nothing stays a (null) font, so that the font check
            // reports it rather than the key quietly vanishing; it keeps its names for the next save.
            if (font.isNull() && !(postScriptName.isEmpty() && family.isEmpty() && file.isEmpty()))
                font = Font::unresolved({postScriptName, family, file}, pointSize);
            // The QVariant is valid even around a null Font, so a font record is never dropped
            // here, not even one without any names.
            return QVariant::fromValue(font);
        }};
}

ArchiveClass imageClass()
{
    return ArchiveClass{
        QStringLiteral("Image"), QMetaType::fromType<Image>(),
        [](const QVariant& value, const ArchiveCoder&) {
            const Image image = value.value<Image>();
            // JSON strings cannot carry raw bytes, so the picture travels as Base64 text.
            QVariantMap fields{{QStringLiteral("png"), QString::fromLatin1(image.pngData().toBase64())}};
            const Size pixelSize{double(image.pixelWidth()), double(image.pixelHeight())};
            // The size is stored only when it differs from the pixel dimensions: a 200 by 100
            // pixel picture shown at 100 by 50 writes [100, 50], while one shown at 200 by 100
            // writes no size.
            if (image.size() != pixelSize)
                fields.insert(QStringLiteral("size"), QVariantList{image.size().width, image.size().height});
            return fields;
        },
        [](const QVariantMap& fields, const ArchiveCoder&) {
            const std::optional<QString> png = archiveStringField(fields, QStringLiteral("png"));
            if (!png)
                return QVariant();
            // Without the abort option Qt skips invalid characters and decodes the remainder; with
            // it, one bad character drops the picture.
            const auto bytes = QByteArray::fromBase64Encoding(png->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!bytes)
                return QVariant();
            Image image = Image::fromData(*bytes);
            if (image.isNull())
                return QVariant();
            const QVariantList size = fields.value(QStringLiteral("size")).toList();
            // A missing or malformed size does not cost the picture, which then keeps the size it
            // got from its data. Entries that are not numbers convert to 0 and fail the test for
            // positive values.
            if (size.size() == 2) {
                const double w = size.at(0).toDouble(), h = size.at(1).toDouble();
                if (std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0)
                    image.setSize(Size{w, h});
            }
            return QVariant::fromValue(image);
        }};
}

// Serves both gradient record names, so the two are read by the same rules.
QVariant decodeGradient(const QVariantMap& fields, const ArchiveCoder&)
{
    const QString colorSpace =
        archiveStringField(fields, QStringLiteral("colorSpace")).value_or(QStringLiteral("genericRGB"));
    const QVariant stopsValue = fields.value(QStringLiteral("stops"));
    // Without a list of stops the gradient is dropped, whereas an empty list still gives a
    // gradient, one with no stops.
    if (stopsValue.typeId() != QMetaType::QVariantList)
        return QVariant();
    std::vector<Gradient::Stop> stops;
    for (const QVariant& stopValue : stopsValue.toList()) {
        // A stop without a readable location and colour is left out.
        const QVariantMap stop = stopValue.toMap();
        // An element that is not a map became an empty one above, so it has no location and is
        // skipped while its neighbours are kept.
        const std::optional<double> location = archiveNumberField(stop, QStringLiteral("location"));
        const std::optional<Color> color = colorFromComponents(stop.value(QStringLiteral("color")));
        if (location && color)
            stops.push_back(Gradient::Stop{std::clamp(*location, 0.0, 1.0), *color});
    }
    return QVariant::fromValue(Gradient(std::move(stops), colorSpace));
}

ArchiveClass gradientClass()
{
    return ArchiveClass{
        QStringLiteral("Gradient"), QMetaType::fromType<Gradient>(),
        [](const QVariant& value, const ArchiveCoder&) {
            const Gradient gradient = value.value<Gradient>();
            QVariantList stops;
            for (const Gradient::Stop& stop : gradient.stops())
                stops.append(QVariantMap{{QStringLiteral("location"), stop.location},
                                         {QStringLiteral("color"), colorComponents(stop.color)}});
            return QVariantMap{{QStringLiteral("colorSpace"), gradient.colorSpace()},
                               {QStringLiteral("stops"), stops}};
        },
        decodeGradient};
}

// Older projects name their gradients after the application's own gradient class.
ArchiveClass olderGradientClass()
{
    // The invalid type and null encoder make this entry read-only: a gradient read under this name
    // is written back as "Gradient".
    return ArchiveClass{QStringLiteral("QMGradient"), QMetaType(), nullptr, decodeGradient};
}

ArchiveClass urlClass()
{
    return ArchiveClass{
        QStringLiteral("URL"), QMetaType::fromType<QUrl>(),
        [](const QVariant& value, const ArchiveCoder&) {
            return QVariantMap{{QStringLiteral("url"), value.toUrl().toString(QUrl::FullyEncoded)}};
        },
        [](const QVariantMap& fields, const ArchiveCoder&) {
            const QUrl url(archiveStringField(fields, QStringLiteral("url")).value_or(QString()));
            // A missing or mistyped "url" field arrives here as an empty URL and is dropped.
            return url.isValid() && !url.isEmpty() ? QVariant(url) : QVariant();
        }};
}

} // namespace

ArchiveClassTable ArchiveClassTable::withPlatformClasses()
{
    // Each call builds a new table, so a caller can add or replace classes without affecting
    // anyone else's. The entries have distinct names and types, so none displaces another as they
    // are added.
    ArchiveClassTable table;
    table.add(colorClass());
    table.add(fontClass());
    table.add(imageClass());
    table.add(gradientClass());
    table.add(olderGradientClass());
    table.add(urlClass());
    return table;
}

} // namespace lk
