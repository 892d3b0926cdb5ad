/*
 * Keeps a factory for each test class name and runs one class or all of them in name order,
 * building each object only when its turn comes.
 */
#include "support/QtTestClasses.h"

#include <QTest>
#include <map>
#include <string>

namespace lk::test {

namespace {
std::map<std::string, TestClassFactory>& testClasses()
{
    // Built on first use, because registrations run while other files' statics are initialised,
    // before main and in no fixed order.
    static std::map<std::string, TestClassFactory> classes;
    return classes;
}
} // namespace

bool registerTestClass(const char* name, TestClassFactory factory)
{
    testClasses().emplace(name, std::move(factory));
    return true;
}

int runTestClasses(QStringList arguments)
{
    QString only;
    // Taken out of the list, or Qt Test would read it as a test function's name.
    if (arguments.size() > 1 && !arguments[1].startsWith(QLatin1Char('-')))
        only = arguments.takeAt(1);
    int failures = 0;
    bool ran = false;
    for (const auto& [name, factory] : testClasses()) {
        if (!only.isEmpty() && only != QString::fromStdString(name))
            continue;
        ran = true;
        const std::unique_ptr<QObject> tests = factory();
        failures += QTest::qExec(tests.get(), arguments);
    }
    if (!ran) {
        qWarning("No test class named %s", qPrintable(only));
        return 1;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace lk::test
