// Every target runs with a core application object, as the command line does, so that
// Qt's plugin and locale look-ups behave as they do in the real program.

#include "platform/FontService.h"

#include <QCoreApplication>
#include <sanitizer/lsan_interface.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    // fontconfig leaves blocks of its configuration parse unreachable. Loading the catalogue
    // here, untracked, keeps that out of the leak checks, which then see only what inputs do.
    __lsan_disable();
    (void)lk::FontService::availableFontFamilies();
    __lsan_enable();
    return 0;
}
