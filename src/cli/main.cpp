#include "cli/CommandLine.h"
#include "generator/GlyphGenerator.h"
#include "platform/AllocatorSettings.h"
#include "workspace/window/WindowedApplication.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    lk::keepFreedHeapForReuse();
    // A write past a file-size limit (ulimit -f) must fail like a full disk, with its line and the
    // temporary files removed, rather than end the process where it stands.
    std::signal(SIGXFSZ, SIG_IGN);
    // Any switch anywhere, the program path included, selects the command-line mode.
    for (int i = 0; i < argc; ++i) {
        if (!lk::isCommandLineSwitch(argv[i]))
            continue;
        try {
            return lk::commandLineMain(argc, argv);
        } catch (const lk::GenerationRefusedError&) {
            // The generator has said why; nothing has been written.
            std::fflush(stdout);
            return 1;
        }
    }
    // Without a switch every argument is a project to open; only this road creates a QApplication.
    return lk::windowedApplicationMain(argc, argv);
}
