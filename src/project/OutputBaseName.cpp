#include "project/OutputBaseName.h"

#include "platform/Files.h"

namespace lk {

namespace {

bool isControlCharacter(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f);
}

// The name as it can be shown on one line: control characters become '?'.
QString printable(const QString& text)
{
    QString shown = text;
    for (QChar& c : shown) {
        if (isControlCharacter(c))
            c = QLatin1Char('?');
    }
    return shown;
}

} // namespace

std::optional<QString> outputBaseRefusal(const QString& given)
{
    const QString standardized = standardizePath(given);
    const QString name = lastPathComponent(standardized);
    // "out/", "~/", ".", ".." and an existing folder would put the files beside the folder, under
    // names made from its own ("out.fnt", "..fnt").
    if (given.isEmpty() || given.endsWith(QLatin1Char('/')) || name.isEmpty() || name == QStringLiteral(".")
        || name == QStringLiteral("..") || isDirectory(standardized))
        return QStringLiteral("The output '%1' names a folder; give the base name of the files to write, as in "
                              "'folder/font'")
            .arg(printable(given));
    for (QChar c : name) {
        if (c == QLatin1Char('"') || isControlCharacter(c))
            return QStringLiteral("The output name '%1' holds a double quote or a control character, which control "
                                  "files cannot carry")
                .arg(printable(name));
    }
    return std::nullopt;
}

} // namespace lk
