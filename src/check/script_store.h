// The script file read whole and replaced safely, for the recorder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tunzo {

// The most a script file may hold to be read: seventeen lines a person
// wrote or recorded are far smaller, and a larger file (a link to a device
// that never ends) would only cost memory.
inline constexpr std::size_t kMaxScriptFileBytes = std::size_t{1} << 20;

class ScriptStore {
 public:
  virtual ~ScriptStore() = default;

  // What the name leads to, when it is not a plain file.
  enum class Kind { kRegular, kFolder, kFifo, kDevice, kOther };

  struct Content {
    bool exists = false;
    std::string bytes;
    Kind kind = Kind::kRegular;   // not regular: bytes are not read (a FIFO would wait for a writer)
    bool too_large = false;       // over kMaxScriptFileBytes: bytes are not kept
    std::uint64_t hard_links = 1;  // names the file has, this one included
  };
  // The file's bytes, read without waiting (a FIFO opens at once) and no
  // more than kMaxScriptFileBytes of them; exists false when there is no
  // such file. A symbolic link is followed. Nothing, with error set in the
  // system's words, when it cannot be read.
  virtual std::optional<Content> Read(const std::string& path, std::string& error) = 0;

  // Puts bytes in place of the file at path: written to a new file in the
  // same folder, flushed to the disk, given the old file's mode, then
  // renamed over it, so that a reader sees the old file or the new one,
  // never a part. The new file (and the backup) get the old one's owner
  // and group where the system allows; note says what could not be kept.
  // With a backup, the old bytes are first written to backup_path the same
  // way. A file that did not exist is made only if none appeared
  // meanwhile. False, with error set and the file as it was, when it cannot.
  virtual bool Replace(const std::string& path, std::string_view bytes,
                       const std::optional<std::string>& backup_path, std::string_view backup_bytes,
                       std::string& error, std::string& note) = 0;
  // The same, for files whose owner is the writer's own anyway (units, tasks).
  bool Replace(const std::string& path, std::string_view bytes, const std::optional<std::string>& backup_path,
               std::string_view backup_bytes, std::string& error) {
    std::string note;
    return Replace(path, bytes, backup_path, backup_bytes, error, note);
  }
};

}  // namespace tunzo
