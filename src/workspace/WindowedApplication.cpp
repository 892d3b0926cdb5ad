#include "workspace/WindowedApplication.h"

#include "platform/ApplicationInfo.h"
#include "platform/FontService.h"
#include "workspace/QMDocumentController.h"

#include <QApplication>

namespace lk {

int windowedApplicationMain(int argc, char** argv)
{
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
