#pragma once
// JSON text to and from plain value trees. Unlike QJsonDocument, numbers keep
// the form they were written in: 3 reads as an integer (qint64) and 3.0 as a
// real (double), and a real is always written with a fraction or an exponent,
// so a value read and written again keeps its kind.
//
// Plain value trees hold: an invalid QVariant (null), bool, integers, double
// (float is written in its shortest single-precision form), QString,
// QVariantList and QVariantMap (objects; keys come out sorted).

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <limits>

namespace lk {

struct JsonParseResult {
    QVariant value;  // invalid when the text was refused (and for the text "null")
    QString error;   // empty on success; otherwise what is wrong and where
    bool ok() const { return error.isEmpty(); }
};

// Strict JSON in UTF-8 (a leading byte-order mark is skipped). Arrays and objects nested more
// than maxDepth levels deep are refused, as is invalid UTF-8. Numbers too large for a double
// read as null; integers beyond 64 bits read as doubles. A repeated key keeps its last value.
// Text holding more than maxValues values (arrays and objects count as one each, besides their
// contents) is refused when the count is passed, so that the tree built never exceeds it.
JsonParseResult parseJson(const QByteArray& text, int maxDepth,
                          qint64 maxValues = std::numeric_limits<qint64>::max());

// Pretty-printed UTF-8 with two-space indents and a final line feed. Arrays of numbers and bools
// stay on one line. Non-finite numbers and values of other types are written as null.
QByteArray writeJson(const QVariant& value);

} // namespace lk
