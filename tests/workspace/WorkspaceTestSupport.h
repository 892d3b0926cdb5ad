#pragma once
// The fixture projects of the workspace tests, and reading and adapting them.

#include "support/QtTestClasses.h"
#include "workspace/MyDocument.h"

#include <QFile>
#include <QString>
#include <limits>

namespace lk::test {

inline QString workspaceFixture(const QString& name)
{
    return QStringLiteral(LETTERKILN_FIXTURE_DIR "/workspace/") + name;
}

// Tests open fixture projects where they lie: autosave must never write into the source tree, however
// long a test takes. A test that wants autosave sets its own delay after opening.
inline void holdAutosave(MyDocument& document)
{
    document.setAutosaveDelay(std::numeric_limits<int>::max());
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A copy in `folder` of a DejaVu Sans project as a machine with another font saved it: the font is
// `family` (a name no machine has), its PostScript name the family without spaces. Empty when
// the copy could not be made.
inline QString copyWithFontMissingHere(const QString& project, const QString& folder, const QString& family)
{
    QFile source(project);
    if (!source.open(QIODevice::ReadOnly))
        return QString();
    QByteArray text = source.readAll();
    QString postScriptName = family;
    postScriptName.remove(QLatin1Char(' '));
    text.replace("\"DejaVuSans\"", '"' + postScriptName.toUtf8() + '"').replace("DejaVu Sans", family.toUtf8());
    const QString path = folder + QStringLiteral("/elsewhere.LetterkilnProject");
    QFile copy(path);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(text) != text.size())
        return QString();
    return path;
}

} // namespace lk::test
