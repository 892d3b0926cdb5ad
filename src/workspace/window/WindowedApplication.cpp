#include "workspace/window/WindowedApplication.h"

#include "platform/ApplicationInfo.h"
#include "platform/FontService.h"
#include "workspace/window/QMDocumentController.h"

#include <QApplication>
#include <cstdio>

namespace lk {

namespace {

// Without a display Qt would end the process with an abort; a build server that runs the program
// without a switch gets one line saying what to do instead.
bool hasDisplay()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

int windowedApplicationMain(int argc, char** argv)
{
    if (!hasDisplay()) {
        std::fputs("letterkiln: no display to open the window on; give a switch such as -v to generate on "
                   "the command line (letterkiln -h lists them)\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    const BundleInformation bundle = applicationBundle();
    QApplication::setApplicationName(bundle.name);
    QApplication::setOrganizationName(bundle.name);
    QApplication::setApplicationVersion(longVersion(bundle));
    QApplication::setDesktopFileName(QStringLiteral("org.letterkiln.Letterkiln"));

    // Projects and fallbacks that ask for "Arial" find our stand-in where the system lacks it.
    FontService::registerStandInFontsIfMissing();

    QMDocumentController controller;
    controller.openAtLaunch(QApplication::arguments().mid(1));
    return QApplication::exec();
}

} // namespace lk
