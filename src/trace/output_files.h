// The files the trace and the pictures write, opened by each platform so
// that a name another user planted cannot redirect them: nothing is written
// through a symbolic link (or, on Windows, a reparse point) at the file's own
// name, nor into anything but a regular file, and opening never blocks on a
// special file such as a FIFO. Paths are full paths in the system's own form.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "trace/trace_sink.h"

namespace tunzo {

// A file opened for appending records, or why it could not be.
struct AppendedFile {
  std::unique_ptr<TraceSink> sink;  // null when it could not be opened
  std::uint64_t size = 0;           // its size when opened
  std::string why;                  // when it could not: the reason, in words
};

// What a name holds, a link at it followed (a folder may be a link the
// user made to one).
enum class PathKind { kMissing, kFolder, kOther };

class OutputFiles {
 public:
  virtual ~OutputFiles() = default;

  // Opens path for appending, creating it (readable and writable by its
  // owner alone) when it is missing, never truncating it. Refused, with a
  // reason, when the name is a link or holds anything but a regular file.
  virtual AppendedFile OpenAppended(const std::string& path) = 0;

  virtual PathKind KindOf(const std::string& path) const = 0;
  // Makes the folder path for its owner alone; its parent must exist.
  // Nothing when it was made; otherwise the system's words why not.
  virtual std::optional<std::string> MakeFolder(const std::string& path) = 0;
  // Creates path as a new regular file for its owner alone, holding bytes;
  // refused when anything, a link included, already holds the name.
  // Nothing when it was written whole; otherwise the system's words why.
  virtual std::optional<std::string> WriteNewFile(const std::string& path, std::string_view bytes) = 0;
  // The first max_bytes bytes of the regular file at path (a link there is
  // not followed); nothing when there is none or it cannot be read.
  virtual std::optional<std::string> ReadFile(const std::string& path, std::size_t max_bytes) const = 0;
  // Gives the name to the file now called from, replacing whatever holds
  // it (a link there is replaced, never followed). Nothing on success;
  // otherwise the system's words why not.
  virtual std::optional<std::string> Rename(const std::string& from, const std::string& to) = 0;
  // Removes the name path (a link itself, never its target); a failure is
  // passed over.
  virtual void Remove(const std::string& path) = 0;
};

}  // namespace tunzo
