#pragma once
// The keyed archive: a value tree (QVariant) written as JSON text and read
// back. Plain values (numbers, bools, strings, lists, maps) are JSON values;
// a value of a class is a JSON object naming its class under "$class".
//
// Which classes an archive knows is a table handed to the coder: the platform
// brings its own (Color, Font, Image, Gradient, URL) and a layer above adds its
// records to a copy of that table. Nothing here is global.
//
// Reading never trusts the text: a plain value that does not read as what it
// claims to be (a null, a number too large) is dropped, as if the key or element
// were not there; only text that is not JSON, or nests deeper than
// kMaxArchiveDepth, refuses the whole archive. A record stored under a key of a
// dictionary that does not read (an unknown class, a picture that does not
// decode, a broken colour) stays there as an UnreadArchiveValue, which no reader
// takes for a value and which is written back as it was read: a project saved by
// a program that could not read a value still holds it.

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

namespace lk {

class ArchiveCoder;

// A record that could not be read, kept as the plain JSON tree it was read from.
struct UnreadArchiveValue {
    QVariantMap json; // "$class" included
    QString className() const { return json.value(QStringLiteral("$class")).toString(); }
    bool operator==(const UnreadArchiveValue&) const = default;
};

struct ArchiveClass {
    QString name; // the "$class" value
    // Values of this type are written with `encode`. An invalid type makes a class that is
    // only read (an older name of a class that is now written under another).
    QMetaType type;
    // The record's fields, without "$class".
    std::function<QVariantMap(const QVariant& value, const ArchiveCoder& coder)> encode;
    // The value read from the fields; an invalid QVariant drops it.
    std::function<QVariant(const QVariantMap& fields, const ArchiveCoder& coder)> decode;
};

class ArchiveClassTable {
public:
    // Color, Font, Image, Gradient (and QMGradient, read as Gradient), URL.
    static ArchiveClassTable withPlatformClasses();

    // A class of the same name or type replaces the earlier one.
    void add(ArchiveClass archiveClass);
    const ArchiveClass* classNamed(const QString& name) const;
    const ArchiveClass* classForType(QMetaType type) const;

private:
    std::vector<ArchiveClass> m_classes;
};

// What one archive may hold; an archive past any of these is refused with one line before its
// values are built. A project of 65,536 glyphs, each with its record and metrics entry, stays
// under a tenth of each limit; together they bound what reading may cost (docs/performance.md).
inline constexpr int kMaxArchiveDepth = 64;
inline constexpr qint64 kMaxArchiveBytes = 64ll * 1024 * 1024;
// Values of the JSON tree, containers included: each costs memory far beyond its bytes
// ("0," is two bytes of text and a few dozen in the tree).
inline constexpr qint64 kMaxArchiveValues = 2ll * 1024 * 1024;
// The pixels of all pictures together, counted from their headers before any is decoded: a
// few kilobytes of PNG can declare a picture of 100 MB.
inline constexpr qint64 kMaxArchivePicturePixels = 64ll * 1024 * 1024;
// Colour stops of one gradient; an editor shows a handful.
inline constexpr qint64 kMaxGradientStops = 1024;

// Turns value trees into plain JSON trees and back. Record codecs use it for nested values.
class ArchiveCoder {
public:
    explicit ArchiveCoder(const ArchiveClassTable& classes) : m_classes(classes) {}

    // The plain form of a value; an invalid QVariant when the value cannot be archived
    // (it is then left out, with a line in the diagnostic log).
    QVariant encode(const QVariant& value) const;
    // The value a plain JSON tree stands for; an invalid QVariant when it is dropped.
    // Integers read as qint64, reals as double.
    QVariant decode(const QVariant& json) const;

private:
    const ArchiveClassTable& m_classes;
};

// Pretty-printed UTF-8 JSON with keys in sorted order, so that archives diff well.
QByteArray archivedData(const QVariant& root, const ArchiveClassTable& classes);

struct UnarchiveResult {
    QVariant root;  // invalid when refused (or when the root itself was dropped)
    QString error;  // why the data was refused; empty otherwise
    bool ok() const { return error.isEmpty(); }
};
UnarchiveResult unarchive(const QByteArray& data, const ArchiveClassTable& classes);

// Field readers for record codecs. Each answers nothing when the field is absent or of
// another type.
std::optional<double> archiveNumberField(const QVariantMap& fields, const QString& key);
// Integers truncate toward zero, saturating at the ends of qint64.
std::optional<qint64> archiveIntegerField(const QVariantMap& fields, const QString& key);
// Bools, or numbers (non-zero is true).
std::optional<bool> archiveBoolField(const QVariantMap& fields, const QString& key);
std::optional<QString> archiveStringField(const QVariantMap& fields, const QString& key);

} // namespace lk

Q_DECLARE_METATYPE(lk::UnreadArchiveValue)
