#include "workspace/WorkspaceTestSupport.h"
#include "workspace/QMDocumentController.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <QTest>
#include <map>
#include <string>

namespace lk::test {

namespace {
std::map<std::string, TestClassFactory>& testClasses()
{
    static std::map<std::string, TestClassFactory> classes;
    return classes;
}
} // namespace

bool registerTestClass(const char* name, TestClassFactory factory)
{
    testClasses().emplace(name, std::move(factory));
    return true;
}

} // namespace lk::test

// The editing half of the recovery test, run in a process of its own.
int editUntitledAndWait();

int main(int argc, char** argv)
{
    // Settings, recent files, versions and recovery files go to a folder of this run, never the
    // user's own.
    // (A process started by a test keeps the folders that test gave it.)
    const bool child = argc > 1 && std::strcmp(argv[1], "--edit-untitled-and-wait") == 0;
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        if (!child)
            qputenv(variable, QFile::encodeName(home.filePath(QString::fromLatin1(variable))));
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Letterkiln"));
    QApplication::setOrganizationName(QStringLiteral("Letterkiln"));
    lk::QMDocumentController controller;

    QStringList arguments = QApplication::arguments();
    if (child)
        return editUntitledAndWait();
    QString only;
    if (arguments.size() > 1 && !arguments[1].startsWith(QLatin1Char('-')))
        only = arguments.takeAt(1);
    int failures = 0;
    bool ran = false;
    for (const auto& [name, factory] : lk::test::testClasses()) {
        if (!only.isEmpty() && only != QString::fromStdString(name))
            continue;
        ran = true;
        const std::unique_ptr<QObject> tests = factory();
        failures += QTest::qExec(tests.get(), arguments);
    }
    if (!ran) {
        qWarning("No workspace test class named %s", qPrintable(only));
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
