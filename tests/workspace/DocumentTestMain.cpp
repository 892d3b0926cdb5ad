// The document layer's tests run without a window system's widgets: a QGuiApplication only.
#include "support/QtTestClasses.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    // Versions and recovery files go to a folder of this run, never the user's own.
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QFile::encodeName(home.filePath(QString::fromLatin1(variable))));
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Letterkiln"));
    QGuiApplication::setOrganizationName(QStringLiteral("Letterkiln"));
    return lk::test::runTestClasses(QGuiApplication::arguments());
}
