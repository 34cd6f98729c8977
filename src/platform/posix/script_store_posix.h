// The script file read whole and replaced through a renamed new file, with
// POSIX calls.
#pragma once

#include "check/script_store.h"

namespace tunzo {

class ScriptStorePosix : public ScriptStore {
 public:
  using ScriptStore::Replace;
  std::optional<Content> Read(const std::string& path, std::string& error) override;
  bool Replace(const std::string& path, std::string_view bytes, const std::optional<std::string>& backup_path,
               std::string_view backup_bytes, std::string& error, std::string& note) override;
};

}  // namespace tunzo
