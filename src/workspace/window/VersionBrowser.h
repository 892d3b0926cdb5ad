#pragma once
// Browse Versions...: a list of the project's earlier versions; the chosen one opens read-only
// in a window of its own (viewing mode: every document command off, toolbar and side panels
// hidden) with "Restore", which makes that version the project's settings as one undoable
// step, and "Done".

namespace lk {

class MainWindow;
struct ProjectVersion;

// Opens the list as a sheet on the window; with no versions, an alert says so.
void browseVersions(MainWindow& window);
// The version's window; none (and an alert on `window`) when the version does not read.
MainWindow* openVersion(MainWindow& window, const ProjectVersion& version);

} // namespace lk
