#pragma once
// The Qt Test programs hold one test class per file, named after the file. Each class registers
// itself here; the program runs the class named by its first argument (CTest runs each class as
// its own test), or every class without one.

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace lk::test {

using TestClassFactory = std::function<std::unique_ptr<QObject>()>;
bool registerTestClass(const char* name, TestClassFactory factory);

// Runs the registered classes as the arguments ask; the program's exit status.
int runTestClasses(QStringList arguments);

} // namespace lk::test

#define LK_REGISTER_QT_TEST(Class)                                                                                    \
    static const bool Class##Registered =                                                                             \
        ::lk::test::registerTestClass(#Class, [] { return std::unique_ptr<QObject>(new Class); })
