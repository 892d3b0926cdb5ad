// Every target runs with a core application object, as the command line does, so that
// Qt's plugin and locale look-ups behave as they do in the real program.

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}
