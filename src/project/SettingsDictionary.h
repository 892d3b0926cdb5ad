#pragma once
// The settings dictionary: string keys mapped to numbers, strings, colours,
// images, gradients, fonts, arrays and nested dictionaries. It holds a whole
// project. Absent keys, and values of the wrong type, read as 0, NO or nothing.

#include "platform/Geometry.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace lk {

class SettingsDictionary {
public:
    SettingsDictionary() = default;
    explicit SettingsDictionary(QVariantMap map) : m_map(std::move(map)) {}

    const QVariantMap& map() const { return m_map; }
    QVariantMap& map() { return m_map; }

    bool contains(const QString& key) const { return m_map.contains(key); }
    QVariant value(const QString& key) const { return m_map.value(key); }
    void setValue(const QString& key, const QVariant& v) { m_map.insert(key, v); }
    void remove(const QString& key) { m_map.remove(key); }

    void setIntValue(qint64 value, const QString& key) { m_map.insert(key, QVariant::fromValue(value)); }
    void setFloatValue(float value, const QString& key) { m_map.insert(key, QVariant::fromValue(value)); }
    void setDoubleValue(double value, const QString& key) { m_map.insert(key, QVariant::fromValue(value)); }
    void setBoolValue(bool value, const QString& key) { m_map.insert(key, QVariant::fromValue(value)); }
    // Each side truncated toward zero, stored under "<key>_width" and "<key>_height".
    void setSize(Size size, const QString& key);

    // Numbers convert with truncation toward zero; anything that is not a number reads as 0.
    qint64 intValueForKey(const QString& key) const;
    float floatValueForKey(const QString& key) const;
    double doubleValueForKey(const QString& key) const;
    // Non-zero numbers are YES.
    bool boolValueForKey(const QString& key) const;
    // The two integers under "<key>_width" and "<key>_height"; 0 for an absent side.
    Size sizeForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    // A number stored under the key, or nothing when absent or not a number.
    std::optional<double> numberForKey(const QString& key) const;

    // A value of one class (Color, Image, Gradient, Font, ...), or nothing when absent or of another type.
    template <typename T>
    std::optional<T> objectForKey(const QString& key) const
    {
        const auto it = m_map.constFind(key);
        if (it == m_map.constEnd() || it->metaType() != QMetaType::fromType<T>())
            return std::nullopt;
        return it->value<T>();
    }

    static double numberValue(const QVariant& v); // 0 for a non-number

    bool operator==(const SettingsDictionary&) const = default;

private:
    QVariantMap m_map;
};

} // namespace lk

Q_DECLARE_METATYPE(lk::SettingsDictionary)
