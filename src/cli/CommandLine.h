#pragma once
// The command-line mode (LKCL): a project file and an output path in, font files out.

namespace lk {

// Whether the argument is one of the thirteen switches that select the command-line mode.
bool isCommandLineSwitch(const char* argument);

// Runs the command-line mode; 0 once a generation has run, 1 after a refusal. The project's font
// missing without substitution, or a project asking for more than a run may allocate, ends the run
// with a GenerationRefusedError from inside the generator.
int commandLineMain(int argc, char** argv);

} // namespace lk
