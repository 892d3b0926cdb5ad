// Every target runs with a core application object, as the command line does, so that
// Qt's plugin and locale look-ups behave as they do in the real program; the targets of the
// window's readers run with a GUI application, as the window does.

#include "platform/FontService.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <sanitizer/lsan_interface.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
#ifdef LETTERKILN_FUZZ_GUI_APPLICATION
    // Qt's font database needs a GUI application; no display is needed for it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    __lsan_disable();
    static QGuiApplication application(*argc, *argv);
    __lsan_enable();
#else
    static QCoreApplication application(*argc, *argv);
#endif
    // fontconfig leaves blocks of its configuration parse unreachable. Loading the catalogue
    // here, untracked, keeps that out of the leak checks, which then see only what inputs do.
    __lsan_disable();
    (void)lk::FontService::availableFontFamilies();
    __lsan_enable();
    return 0;
}
