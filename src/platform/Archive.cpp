/*
 * Converts between variant trees and JSON text, using a table of classes to turn typed values into
 * maps tagged with a class name and back. Reading goes through size check, parsing, budget check
 * and decoding in that order, and stops at the first refusal. Encoder and decoder hand themselves
 * to the class functions, so nested values follow the same path. Records that cannot be decoded
 * are carried along inside plain maps and written out again unchanged.
 */
#include "platform/Archive.h"

#include "platform/DiagnosticLog.h"
#include "platform/JsonText.h"
#include "platform/Rounding.h"
#include "platform/VariantNumbers.h"

#include <QStringList>
#include <QVariantList>
#include <algorithm>

namespace lk {

namespace {

const QString kClassKey = QStringLiteral("$class");

// The pixels a PNG's header declares, read from the first bytes of its base64 text without
// decoding the picture; 0 for anything else (which then reads as no picture at all).
qint64 declaredPngPixels(const QString& base64)
{
    // Signature, IHDR length and tag, then width and height: 24 bytes, 32 base64 characters.
    const QByteArray header = QByteArray::fromBase64(base64.left(32).toLatin1());
    // The length test has to come first, because the reads below reach byte 23 without checking.
    if (header.size() < 24 || !header.startsWith("\x89PNG\r\n\x1a\n") || header.mid(12, 4) != "IHDR")
        return 0;
    const auto bigEndian = [&](int at) {
        const auto* b = reinterpret_cast<const uchar*>(header.constData() + at);
        // Reading as unsigned bytes keeps values above 127 from turning negative; 0, 0, 1, 44
        // gives 256 + 44 = 300.
        return (qint64(b[0]) << 24) | (qint64(b[1]) << 16) | (qint64(b[2]) << 8) | qint64(b[3]);
    };
    return bigEndian(16) * bigEndian(20);
}

// Walks the plain tree once before any value is built, so that pictures and gradients past the
// archive's limits cost nothing: the refusal, or nothing.
class ArchiveBudget {
public:
    // The counters are never reset, so each tree needs a fresh object. Stops are judged by the
    // largest single gradient, pixels by the sum over the whole tree; a count exactly at its limit
    // passes.
    std::optional<QString> check(const QVariant& json)
    {
        visit(json);
        if (m_stops > kMaxGradientStops)
            return QStringLiteral("a gradient has %1 colour stops, more than the %2 one gradient may hold")
                .arg(m_stops)
                .arg(kMaxGradientStops);
        if (m_pixels > kMaxArchivePicturePixels)
            return QStringLiteral("its pictures hold %1 pixels, more than the %2 one project may hold")
                .arg(m_pixels)
                .arg(kMaxArchivePicturePixels);
        return std::nullopt;
    }

private:
    void visit(const QVariant& json)
    {
        if (json.typeId() == QMetaType::QVariantList) {
            for (const QVariant& element : json.toList())
                visit(element);
            return;
        }
        if (json.typeId() != QMetaType::QVariantMap)
            return;
        const QVariantMap map = json.toMap();
        const QString className = map.value(kClassKey).toString();
        if (className == QStringLiteral("Image")) {
            m_pixels += declaredPngPixels(map.value(QStringLiteral("png")).toString());
        } else if (className == QStringLiteral("Gradient") || className == QStringLiteral("QMGradient")) {
            const QVariant stops = map.value(QStringLiteral("stops"));
            if (stops.typeId() == QMetaType::QVariantList)
                m_stops = std::max(m_stops, qint64(stops.toList().size()));
        }
        // Recognised records are searched as well, so a picture nested in another record's fields
        // still counts.
        for (const QVariant& value : map)
            visit(value);
    }

    qint64 m_pixels = 0;
    qint64 m_stops = 0;
};

// A JSON object naming a class; a record whether or not that class is known.
bool isRecord(const QVariant& json)
{
    return json.typeId() == QMetaType::QVariantMap && json.toMap().contains(kClassKey);
}

} // namespace

// The first entry sharing the name or a valid type is replaced in place, so adding a class again
// overrides it. Entries without a valid type are matched by name alone; otherwise they would all
// replace one another.
void ArchiveClassTable::add(ArchiveClass archiveClass)
{
    for (ArchiveClass& existing : m_classes) {
        if (existing.name == archiveClass.name
            || (archiveClass.type.isValid() && existing.type == archiveClass.type)) {
            existing = std::move(archiveClass);
            return;
        }
    }
    m_classes.push_back(std::move(archiveClass));
}

// The pointer refers to the table's own entry, whose contents a later add() may replace, so it
// should not be kept across one.
const ArchiveClass* ArchiveClassTable::classNamed(const QString& name) const
{
    for (const ArchiveClass& c : m_classes) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

const ArchiveClass* ArchiveClassTable::classForType(QMetaType type) const
{
    // Two invalid types compare equal, so without this test an untyped value would match a class
    // registered without a type.
    if (!type.isValid())
        return nullptr;
    for (const ArchiveClass& c : m_classes) {
        if (c.type == type)
            return &c;
    }
    return nullptr;
}

// An invalid result means there is nothing to write, and the enclosing list or map then leaves the
// value out.
QVariant ArchiveCoder::encode(const QVariant& value) const
{
    if (!value.isValid())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::QString:
        return value;
    case QMetaType::QStringList: {
        // A string list is written as a general list and therefore decodes as one, not as a
        // QStringList.
        QVariantList list;
        for (const QString& s : value.toStringList())
            list.append(s);
        return list;
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& element : value.toList()) {
            QVariant encoded = encode(element);
            // Skipped elements leave no gap: if the second of three cannot be encoded, the third
            // becomes the second.
            if (encoded.isValid())
                list.append(std::move(encoded));
        }
        return list;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QVariantMap encodedMap;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            // "$class" marks records; a plain dictionary cannot carry it as a key.
            if (it.key() == kClassKey)
                continue;
            QVariant encoded = encode(it.value());
            if (encoded.isValid())
                encodedMap.insert(it.key(), std::move(encoded));
        }
        return encodedMap;
    }
    default:
        break;
    }
    if (isPlainNumberVariant(value))
        return value;
    // The stored map goes out as it came in. Passing it through encode() would strip its class key
    // and with it the mark of a record.
    if (value.metaType() == QMetaType::fromType<UnreadArchiveValue>())
        return value.value<UnreadArchiveValue>().json;
    if (const ArchiveClass* archiveClass = m_classes.classForType(value.metaType())) {
        QVariantMap fields = archiveClass->encode(value, *this);
        // Inserted after the class has supplied its fields, so the registered name wins over any
        // field using the same key.
        fields.insert(kClassKey, archiveClass->name);
        return fields;
    }
    logDiagnostic(QStringLiteral("A value of type %1 cannot be archived and is left out")
                      .arg(QString::fromLatin1(value.typeName())));
    return QVariant();
}

// The inverse of encode(), working on the types the JSON parser produces; other types, such as
// null, decode to an invalid value.
QVariant ArchiveCoder::decode(const QVariant& json) const
{
    switch (json.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        return json;
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant& element : json.toList()) {
            QVariant decoded = decode(element);
            if (decoded.isValid())
                list.append(std::move(decoded));
        }
        return list;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map = json.toMap();
        const auto classIt = map.constFind(kClassKey);
        if (classIt != map.constEnd()) {
            // A class key holding something other than a string is treated like an unknown class
            // name.
            const ArchiveClass* archiveClass = classIt->typeId() == QMetaType::QString
                ? m_classes.classNamed(classIt->toString())
                : nullptr;
            if (!archiveClass)
                return QVariant();
            // The class function sees only its own fields, and gets this coder to decode nested
            // values.
            map.remove(kClassKey);
            return archiveClass->decode(map, *this);
        }
        QVariantMap decodedMap;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            QVariant decoded = decode(it.value());
            if (decoded.isValid())
                decodedMap.insert(it.key(), std::move(decoded));
            else if (isRecord(it.value()))
                decodedMap.insert(it.key(), QVariant::fromValue(UnreadArchiveValue{it.value().toMap()}));
        }
        return decodedMap;
    }
    default:
        return QVariant();
    }
}

QByteArray archivedData(const QVariant& root, const ArchiveClassTable& classes)
{
    return writeJson(ArchiveCoder(classes).encode(root));
}

// On failure the error is set and the root stays invalid. The byte limit is tested before parsing
// and the picture and gradient budget before decoding, so oversized input is turned away before
// the costlier step.
UnarchiveResult unarchive(const QByteArray& data, const ArchiveClassTable& classes)
{
    UnarchiveResult result;
    if (data.size() > kMaxArchiveBytes) {
        result.error = QStringLiteral("it is larger than %1 MiB").arg(kMaxArchiveBytes / (1024 * 1024));
        return result;
    }
    const JsonParseResult parsed = parseJson(data, kMaxArchiveDepth, kMaxArchiveValues);
    if (!parsed.ok()) {
        result.error = parsed.error;
        return result;
    }
    if (const std::optional<QString> beyond = ArchiveBudget().check(parsed.value)) {
        result.error = *beyond;
        return result;
    }
    result.root = ArchiveCoder(classes).decode(parsed.value);
    return result;
}

std::optional<double> archiveNumberField(const QVariantMap& fields, const QString& key)
{
    const auto it = fields.constFind(key);
    if (it == fields.constEnd() || !isPlainNumberVariant(*it))
        return std::nullopt;
    return it->toDouble();
}

std::optional<qint64> archiveIntegerField(const QVariantMap& fields, const QString& key)
{
    const auto it = fields.constFind(key);
    if (it == fields.constEnd() || !isPlainNumberVariant(*it))
        return std::nullopt;
    // Integers skip the detour through double, which cannot hold all of them above 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    if (isIntegerVariant(*it))
        return it->toLongLong();
    return truncateToInt64(it->toDouble());
}

std::optional<bool> archiveBoolField(const QVariantMap& fields, const QString& key)
{
    const auto it = fields.constFind(key);
    if (it == fields.constEnd())
        return std::nullopt;
    if (it->typeId() == QMetaType::Bool)
        return it->toBool();
    // A flag stored as a number is accepted too: 0 reads as false and anything else, such as 0.5,
    // as true.
    if (isPlainNumberVariant(*it))
        return it->toDouble() != 0;
    return std::nullopt;
}

std::optional<QString> archiveStringField(const QVariantMap& fields, const QString& key)
{
    const auto it = fields.constFind(key);
    // There is no conversion: a number under this key gives nothing, not its digits as text, while
    // an empty string is returned as a present value.
    if (it == fields.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

} // namespace lk
