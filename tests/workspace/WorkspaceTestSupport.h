#pragma once
// The workspace tests are Qt Test classes, one per file, named after the file. Each registers
// itself here; the test program runs the class named by its first argument (CTest runs each
// class as its own test), or every class without one.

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

} // namespace lk::test

#define LK_REGISTER_WORKSPACE_TEST(Class)                                                                             \
    static const bool Class##Registered =                                                                             \
        ::lk::test::registerTestClass(#Class, [] { return std::unique_ptr<QObject>(new Class); })
