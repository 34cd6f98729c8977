// Programs the tool starts are never waited for; this collects their exit
// status as they end so that none lingers as a zombie while the tool runs.
#pragma once

namespace tunzo {

// Installs the SIGCHLD handler. Started programs get the default handling
// back (see StartDetached).
void InstallChildReaper();

}  // namespace tunzo
