#pragma once
// Which values of a settings tree count as numbers. Integers and reals are told
// apart so that a project keeps the form each number was written in; bools are
// numbers to the settings readers (non-zero is YES) but keep their own JSON form.

#include <QVariant>

namespace lk {

inline bool isIntegerVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

inline bool isRealVariant(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// An integer or a real, not a bool.
inline bool isPlainNumberVariant(const QVariant& v) { return isIntegerVariant(v) || isRealVariant(v); }

// Anything the settings readers convert: integers, reals and bools.
inline bool isNumberVariant(const QVariant& v) { return isPlainNumberVariant(v) || v.typeId() == QMetaType::Bool; }

} // namespace lk
