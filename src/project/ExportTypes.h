#pragma once
// The export types: the number stored under exportType and in export
// configurations, the type's name (also the command line's -fo token) and the
// extension of its control file.

#include <QString>
#include <array>
#include <optional>

namespace lk {

struct ExportTypeInfo {
    int value;
    const char* token;
    const char* extension;
};

inline constexpr std::array<ExportTypeInfo, 12> kExportTypes{{
    {0, "PlainText-fnt", "fnt"},
    {1, "XML-fnt", "fnt"},
    {2, "PlainText-txt", "txt"},
    {3, "LUA-lua", "lua"},
    {4, "Binary-fnt", "fnt"},
    {5, "XML-xml", "xml"},
    {6, "SKNonRetina-skf", "skf"},
    {7, "SKRetina-skf", "skf"},
    {8, "SKRetinaIphone-skf", "skf"},
    {9, "SKRetinaIpad-skf", "skf"},
    {10, "AGK-txt", "txt"},
    {11, "JSON-json", "json"},
}};

// Nothing for a value outside 0 to 11.
inline const ExportTypeInfo* exportTypeInfo(qint64 value)
{
    return value >= 0 && value < qint64(kExportTypes.size()) ? &kExportTypes[size_t(value)] : nullptr;
}

// The control file's extension; empty for a value outside 0 to 11.
inline QString fileExtensionForExportType(qint64 value)
{
    const ExportTypeInfo* info = exportTypeInfo(value);
    return info ? QString::fromLatin1(info->extension) : QString();
}

// The type named by a token, matched exactly (case included).
inline std::optional<int> exportTypeForToken(const QString& token)
{
    for (const ExportTypeInfo& info : kExportTypes) {
        if (token == QLatin1StringView(info.token))
            return info.value;
    }
    return std::nullopt;
}

} // namespace lk
