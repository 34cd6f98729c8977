// Checking a script without acting: the run's own RunScript is performed
// against a desktop that records what it would do instead of doing it.
#pragma once

#include <optional>
#include <string>

#include "check/check_probe.h"
#include "check/plan.h"

namespace tunzo {

// The file a check reads for its PATH argument: none gives the run's own
// "TUNZO2.CFG" in the current directory; a folder gives the TUNZO2.CFG in
// it, unless the folder is itself named TUNZO2.CFG (a run would fail to
// open it, and so does the check).
std::string ScriptPathFor(const CheckProbe& probe, const std::optional<std::string>& argument);

// The plan of an unattended run of the script at script_path, started in
// the script's folder. Never raises: an error the run would stop on is in
// the plan.
Plan CheckScript(CheckProbe& probe, const std::string& script_path);

}  // namespace tunzo
