// The distance-field settings: which field, if any, replaces the styled glyphs, and its range.

#include "generator/GlyphGenerator.h"

#include "platform/VariantNumbers.h"
#include "project/SettingCatalogue.h"

#include <cmath>

namespace lk {

namespace {

// The range as a whole number of pixels; nothing for a value that is not one (a real with a
// fraction, text, a bool, a number beyond any int).
std::optional<qint64> wholeRange(const QVariant& value)
{
    // Integers pass through at full 64-bit width, so a huge value reaches the caller's limit check
    // as it is instead of wrapping into the allowed span.
    if (isIntegerVariant(value)) {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    if (isRealVariant(value)) {
        const double d = value.toDouble();
        // A real counts only when it has no fraction: 8.0 gives 8, 8.5 gives nothing. The finite
        // and size tests come before the cast, which is undefined for a double that qint64 cannot
        // hold.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e9)
            return qint64(d);
    }
    return std::nullopt;
}

} // namespace

// Checks the type first and the range only when a field is really asked for, so a bad range beside
// the type "none" is no problem. Settings without a type have no problem either. Quoted values are
// cut to 40 characters to keep the message short.
std::optional<QString> GlyphGenerator::distanceFieldSettingsProblem(const SettingsDictionary& settings)
{
    if (!settings.contains(settingKey::distanceFieldType))
        return std::nullopt;
    const QVariant type = settings.value(settingKey::distanceFieldType);
    // Only a string can name a type; a number or a bool is reported like an unknown name.
    const std::optional<DistanceFieldType> known =
        type.typeId() == QMetaType::QString ? distanceFieldTypeNamed(type.toString()) : std::nullopt;
    if (!known)
        return QStringLiteral("The distanceFieldType '%1' is not one of none, sdf, psdf, msdf and mtsdf")
            .arg(type.toString().left(40));
    if (*known == DistanceFieldType::None || !settings.contains(settingKey::distanceFieldRange))
        return std::nullopt;
    const QVariant range = settings.value(settingKey::distanceFieldRange);
    const std::optional<qint64> whole = wholeRange(range);
    if (!whole || *whole < 1 || *whole > settingLimits::kMaxDistanceFieldRange)
        return QStringLiteral("The distanceFieldRange %1 is not a whole number of pixels from 1 to %2")
            .arg(range.toString().left(40))
            .arg(settingLimits::kMaxDistanceFieldRange);
    return std::nullopt;
}

DistanceFieldType GlyphGenerator::distanceFieldTypeOf(const SettingsDictionary& settings)
{
    // A bad range turns the field off as well, not just a bad type: the two are accepted together
    // or not at all.
    if (distanceFieldSettingsProblem(settings))
        return DistanceFieldType::None;
    return distanceFieldTypeNamed(settings.stringForKey(settingKey::distanceFieldType)).value_or(DistanceFieldType::None);
}

void GlyphGenerator::readDistanceFieldSettings(const SettingsDictionary& settings)
{
    GlyphRenderAttributes& a = renderAttributes;
    a.distanceFieldType = distanceFieldTypeOf(settings);
    // Set before the early return, so that no range from earlier settings stays behind when the
    // field is off or the range key is missing.
    a.distanceFieldRange = settingLimits::kDefaultDistanceFieldRange;
    if (a.distanceFieldType == DistanceFieldType::None)
        return;
    // The dereference relies on distanceFieldTypeOf: a type other than None comes back only after
    // the range was found whole and within 1 to the limit.
    if (settings.contains(settingKey::distanceFieldRange))
        a.distanceFieldRange = int(*wholeRange(settings.value(settingKey::distanceFieldRange)));
}

} // namespace lk
