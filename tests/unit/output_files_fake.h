// An in-memory folder tree standing in for the platform's OutputFiles: it
// keeps the rules the platforms keep (no write through a link, new files
// created exclusively, a rename replaces the name itself), so the portable
// code's use of them can be checked.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "trace/output_files.h"

namespace tunzo {

class FakeOutputFiles : public OutputFiles {
 public:
  struct Entry {
    enum Kind { kFile, kFolder, kLink, kFifo } kind = kFile;
    std::string bytes;  // a file's content, a link's target
  };
  std::map<std::string, Entry> entries;
  bool writable = true;    // false: no new file can be made anywhere
  std::vector<std::string> calls;  // "rename A B", "remove A", ...

  class Sink : public TraceSink {
   public:
    Sink(FakeOutputFiles& files, std::string path) : files_(files), path_(std::move(path)) {}
    void WriteLine(std::string_view record) override {
      files_.entries[path_].bytes.append(record).append("\n");
    }

   private:
    FakeOutputFiles& files_;
    std::string path_;
  };

  AppendedFile OpenAppended(const std::string& path) override {
    calls.push_back("open " + path);
    const auto found = entries.find(path);
    if (found == entries.end()) {
      if (!writable) return {nullptr, 0, "Permission denied"};
      entries[path] = {};
      return {std::make_unique<Sink>(*this, path), 0, {}};
    }
    if (found->second.kind == Entry::kLink) return {nullptr, 0, "a symbolic link"};
    if (found->second.kind != Entry::kFile) return {nullptr, 0, "not a regular file"};
    return {std::make_unique<Sink>(*this, path), found->second.bytes.size(), {}};
  }
  PathKind KindOf(const std::string& path) const override {
    const auto found = entries.find(path);
    if (found == entries.end()) return PathKind::kMissing;
    return found->second.kind == Entry::kFolder ? PathKind::kFolder : PathKind::kOther;
  }
  std::optional<std::string> MakeFolder(const std::string& path) override {
    const std::string parent = path.substr(0, path.rfind('/'));
    if (!parent.empty() && KindOf(parent) != PathKind::kFolder) return "No such file or directory";
    if (!writable) return "Permission denied";
    entries[path] = {Entry::kFolder, {}};
    calls.push_back("mkdir " + path);
    return std::nullopt;
  }
  std::optional<std::string> WriteNewFile(const std::string& path, std::string_view bytes) override {
    if (entries.count(path) != 0) return "File exists";
    if (!writable) return "Permission denied";
    entries[path] = {Entry::kFile, std::string(bytes)};
    return std::nullopt;
  }
  std::optional<std::string> ReadFile(const std::string& path, std::size_t max_bytes) const override {
    const auto found = entries.find(path);
    if (found == entries.end() || found->second.kind != Entry::kFile) return std::nullopt;
    return found->second.bytes.substr(0, max_bytes);
  }
  std::optional<std::string> Rename(const std::string& from, const std::string& to) override {
    calls.push_back("rename " + from + " " + to);
    const auto found = entries.find(from);
    if (found == entries.end()) return "No such file or directory";
    entries[to] = found->second;
    entries.erase(from);
    return std::nullopt;
  }
  void Remove(const std::string& path) override { entries.erase(path); }
};

}  // namespace tunzo
