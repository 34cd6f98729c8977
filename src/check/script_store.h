// The script file read whole and replaced safely, for the recorder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tunzo {

class ScriptStore {
 public:
  virtual ~ScriptStore() = default;

  struct Content {
    bool exists = false;
    std::string bytes;
  };
  // The file's bytes; exists false when there is no such file. Nothing,
  // with error set in the system's words, when it cannot be read.
  virtual std::optional<Content> Read(const std::string& path, std::string& error) = 0;

  // Puts bytes in place of the file at path: written to a new file in the
  // same folder, flushed to the disk, given the old file's mode, then
  // renamed over it, so that a reader sees the old file or the new one,
  // never a part. With a backup, the old bytes are first written to
  // backup_path the same way. A file that did not exist is made only if
  // none appeared meanwhile. False, with error set and the file as it
  // was, when it cannot.
  virtual bool Replace(const std::string& path, std::string_view bytes,
                       const std::optional<std::string>& backup_path, std::string_view backup_bytes,
                       std::string& error) = 0;
};

}  // namespace tunzo
