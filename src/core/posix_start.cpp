#include "core/posix_start.h"

#include <algorithm>
#include <cerrno>

#include "core/paths.h"

namespace tunzo {
namespace {

// What the C library searches when PATH is unset.
constexpr std::string_view kDefaultSearchPath = "/bin:/usr/bin";
// The longest program name the search takes, and the longest PATH it reads.
constexpr std::size_t kNameMax = 255;
constexpr std::size_t kPathMax = 4096;
// The kernel reads this much of a file to tell its format.
constexpr std::size_t kHeadSize = 256;
// Interpreters of interpreters: the kernel gives up after this many.
constexpr int kMaxInterpreterDepth = 5;
// The kernel's bounds on what execve copies: one string, and all of them.
constexpr std::size_t kMaxArgumentString = 32 * 4096;
constexpr std::uint64_t kArgumentsFloor = 32 * 4096;
constexpr std::uint64_t kArgumentsCeiling = (8 << 20) / 4 * 3;

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// Whether the strings execve copies (the file name, the environment, the
// arguments) fit the room the kernel gives them on the new stack.
bool ArgumentsFit(const std::string& file, const std::vector<std::string>& arguments, const PosixStartSetting& setting) {
  std::uint64_t room = std::max(std::min(kArgumentsCeiling, setting.stack_limit / 4), kArgumentsFloor);
  const std::uint64_t pointers = (std::max<std::size_t>(arguments.size(), 1) + setting.environment_count) * sizeof(void*);
  if (room <= pointers) return false;
  room -= pointers;
  std::uint64_t used = file.size() + 1 + setting.environment_bytes;
  for (const std::string& argument : arguments) {
    if (argument.size() + 1 > kMaxArgumentString) return false;
    used += argument.size() + 1;
  }
  return used <= room;
}

// The interpreter a "#!" line names, as the kernel reads it from the file's
// first bytes (zero-filled beyond a short file's end); nothing when the
// kernel finds none or must take it for cut short (ENOEXEC).
std::optional<std::string> InterpreterName(std::string_view head) {
  std::string buffer(head.substr(0, kHeadSize));
  buffer.resize(kHeadSize, '\0');
  if (buffer[0] != '#' || buffer[1] != '!') return std::nullopt;
  const std::size_t buffer_end = kHeadSize - 1;
  const auto next_non_space_tab = [&](std::size_t from, std::size_t to) -> std::optional<std::size_t> {
    for (; from < to; ++from) {
      if (!IsSpaceOrTab(buffer[from])) return from;
    }
    return std::nullopt;
  };
  const auto next_terminator = [&](std::size_t from, std::size_t to) -> std::optional<std::size_t> {
    for (; from < to; ++from) {
      if (IsSpaceOrTab(buffer[from]) || buffer[from] == '\0') return from;
    }
    return std::nullopt;
  };
  std::size_t end = buffer.find('\n');
  if (end == std::string::npos) {
    // No line end in the bytes read: the name must end before them.
    const std::optional<std::size_t> first = next_non_space_tab(2, buffer_end);
    if (!first || !next_terminator(*first, buffer_end)) return std::nullopt;
    end = buffer_end;
  }
  while (end > 2 && IsSpaceOrTab(buffer[end - 1])) --end;
  const std::optional<std::size_t> name = next_non_space_tab(2, end);
  if (!name || *name == end) return std::nullopt;
  const std::size_t name_end = next_terminator(*name, end).value_or(end);
  return buffer.substr(*name, name_end - *name);
}

class Foresight {
 public:
  Foresight(const std::vector<std::string>& arguments, const PosixStartSetting& setting, const PosixFiles& files)
      : arguments_(arguments), setting_(setting), files_(files) {}

  // The errno execve would give for the file at path (as the search forms
  // it), 0 when it starts.
  int Execve(const std::string& path) const {
    const PosixFileLook look = files_.Look(AgainstDirectory(setting_.directory, path, PathStyle::kPosix));
    if (const int error = Openable(look)) return error;
    if (!ArgumentsFit(path, arguments_, setting_)) return E2BIG;
    return Format(look, 0);
  }

 private:
  // Opening for execution: the path must lead to a regular file this user
  // may execute.
  static int Openable(const PosixFileLook& look) {
    if (look.error != 0) return look.error;
    if (!look.regular || !look.executable) return EACCES;
    return 0;
  }

  int Format(const PosixFileLook& look, int depth) const {
    // Unread, the file cannot be judged: a program its owner made
    // executable but not readable does start.
    if (!look.readable) return 0;
    if (look.head.compare(0, 4, "\x7F" "ELF") == 0) return 0;
    if (look.head.compare(0, 2, "#!") != 0) return ENOEXEC;
    const std::optional<std::string> interpreter = InterpreterName(look.head);
    if (!interpreter) return ENOEXEC;
    // The interpreter is opened by the handler of this file, before the
    // kernel counts how deep it has gone.
    const PosixFileLook next = files_.Look(AgainstDirectory(setting_.directory, *interpreter, PathStyle::kPosix));
    if (const int error = Openable(next)) return error;
    if (depth + 1 > kMaxInterpreterDepth) return ELOOP;
    return Format(next, depth + 1);
  }

  const std::vector<std::string>& arguments_;
  const PosixStartSetting& setting_;
  const PosixFiles& files_;
};

}  // namespace

PosixStartForecast ForeseePosixStart(const std::vector<std::string>& arguments, const PosixStartSetting& setting,
                                     const PosixFiles& files) {
  const std::string& name = arguments.front();
  if (name.empty()) return {ENOENT, ""};
  const Foresight foresight(arguments, setting, files);
  if (name.find('/') != std::string::npos) {
    return {foresight.Execve(name), AgainstDirectory(setting.directory, name, PathStyle::kPosix)};
  }
  if (name.size() > kNameMax) return {ENAMETOOLONG, ""};

  const std::string_view search = setting.path_variable ? std::string_view(*setting.path_variable) : kDefaultSearchPath;
  // The C library reads at most kPathMax - 1 bytes of PATH for its bound,
  // and passes over an entry that is not shorter than that bound.
  const std::size_t bound = std::min(search.size(), kPathMax - 1) + 1;
  PosixStartForecast last{ENOENT, ""};
  std::optional<std::string> denied;  // the first candidate that gave EACCES
  for (std::size_t start = 0;;) {
    const std::size_t colon = std::min(search.find(':', start), search.size());
    const std::string_view entry = search.substr(start, colon - start);
    if (entry.size() >= bound) {
      // Passed over; the C library then reads its ":" as an empty entry.
      if (colon == search.size()) break;
      start = colon;
      continue;
    }
    const std::string candidate = entry.empty() ? name : std::string(entry) + "/" + name;
    last = {foresight.Execve(candidate), AgainstDirectory(setting.directory, candidate, PathStyle::kPosix)};
    switch (last.error) {
      case 0:
        return last;
      case EACCES:
        if (!denied) denied = last.path;
        break;
      case ENOENT:
      case ENOTDIR:
      case ENODEV:
      case ETIMEDOUT:
#ifdef ESTALE
      case ESTALE:
#endif
        break;
      default:
        return last;  // found, but it cannot run: the search ends here
    }
    if (colon == search.size()) break;
    start = colon + 1;
  }
  if (denied) return {EACCES, *denied};
  return {last.error, ""};
}

}  // namespace tunzo
