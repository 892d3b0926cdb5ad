#pragma once
// The workspace tests are Qt Test classes, one per file, named after the file. Each registers
// itself here; the test program runs the class named by its first argument (CTest runs each
// class as its own test), or every class without one.

#include <QFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace lk::test {

using TestClassFactory = std::function<std::unique_ptr<QObject>()>;
bool registerTestClass(const char* name, TestClassFactory factory);

inline QString workspaceFixture(const QString& name)
{
    return QStringLiteral(LETTERKILN_FIXTURE_DIR "/workspace/") + name;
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

#define LK_REGISTER_WORKSPACE_TEST(Class)                                                                             \
    static const bool Class##Registered =                                                                             \
        ::lk::test::registerTestClass(#Class, [] { return std::unique_ptr<QObject>(new Class); })
