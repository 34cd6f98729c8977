/*
 * Decides from the facts in ScriptStore::Content whether the recorder may replace a file. The
 * first reason that applies is returned, worded as a clause to follow a colon.
 */
#include "check/recordable_script.h"

namespace tunzo {
namespace {

std::string_view KindName(ScriptStore::Kind kind) {
  switch (kind) {
    case ScriptStore::Kind::kFolder: return "a folder";
    case ScriptStore::Kind::kFifo: return "a FIFO";
    case ScriptStore::Kind::kDevice: return "a device";
    // Listed without a default, so a compiler can warn when a new kind has no name here.
    case ScriptStore::Kind::kRegular:
    case ScriptStore::Kind::kOther: break;
  }
  return "no regular file";
}

}  // namespace

std::optional<std::string> WhyNotRecordable(const ScriptStore::Content& content) {
  if (!content.exists) return std::nullopt;
  if (content.kind != ScriptStore::Kind::kRegular) {
    return std::string("it is ").append(KindName(content.kind)).append(", not a regular file");
  }
  if (content.too_large) {
    return "it holds more than " + std::to_string(kMaxScriptFileBytes / 1024) +
           " KB, which is no script of 17 lines";
  }
  if (content.hard_links > 1) {
    // hard_links counts this name as well: 3 links are reported as "2 other hard links", and 1 is
    // the normal case that passes.
    const std::uint64_t others = content.hard_links - 1;
    return std::string("it has ").append(std::to_string(others)).append(others == 1 ? " other hard link" : " other hard links")
        .append(": the new file would part it from them; record into a copy, or remove the other names "
                "(a symbolic link is followed and kept)");
  }
  return std::nullopt;
}

}  // namespace tunzo
