/*
 * Reads typed values out of the variant map without ever failing. Each numeric getter first asks
 * isNumberVariant, so a string that looks like a number still has to pass that test before it is
 * converted. A size has no entry of its own and travels as two integers.
 */
#include "project/SettingsDictionary.h"

#include "platform/Rounding.h"
#include "platform/VariantNumbers.h"

namespace lk {

double SettingsDictionary::numberValue(const QVariant& v)
{
    return isNumberVariant(v) ? v.toDouble() : 0.0;
}

void SettingsDictionary::setSize(Size size, const QString& key)
{
    setIntValue(truncateToInt64(size.width), key + QStringLiteral("_width"));
    setIntValue(truncateToInt64(size.height), key + QStringLiteral("_height"));
}

qint64 SettingsDictionary::intValueForKey(const QString& key) const
{
    const QVariant v = m_map.value(key);
    if (!isNumberVariant(v))
        return 0;
    // Whole numbers skip the detour through double, which holds integers exactly only up to 2^53.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    return truncateToInt64(v.toDouble());
}

float SettingsDictionary::floatValueForKey(const QString& key) const
{
    return static_cast<float>(numberValue(m_map.value(key)));
}

double SettingsDictionary::doubleValueForKey(const QString& key) const
{
    return numberValue(m_map.value(key));
}

bool SettingsDictionary::boolValueForKey(const QString& key) const
{
    const double v = numberValue(m_map.value(key));
    // NaN compares unequal to 0, so without the second test it would read as true.
    return v != 0 && !std::isnan(v);
}

Size SettingsDictionary::sizeForKey(const QString& key) const
{
    return Size{double(intValueForKey(key + QStringLiteral("_width"))),
                double(intValueForKey(key + QStringLiteral("_height")))};
}

QString SettingsDictionary::stringForKey(const QString& key) const
{
    const QVariant v = m_map.value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

std::optional<double> SettingsDictionary::numberForKey(const QString& key) const
{
    // Unlike doubleValueForKey, this tells a stored 0 from an absent key.
    const auto it = m_map.constFind(key);
    if (it == m_map.constEnd() || !isNumberVariant(*it))
        return std::nullopt;
    return it->toDouble();
}

} // namespace lk
