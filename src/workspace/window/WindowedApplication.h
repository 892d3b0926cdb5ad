#pragma once
// The windowed application: started by the program entry when no command-line switch is
// given. Project paths among the arguments are opened; without any, an untitled project opens.

namespace lk {

int windowedApplicationMain(int argc, char** argv);

} // namespace lk
