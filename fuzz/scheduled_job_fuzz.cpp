// Fuzz target: the readers of an existing job that --schedule compares with
// its own (a unit's first line, a stored task's XML), and the writers whose
// text systemd, cron and /bin/sh read back.
//
// The input is used three ways: as a whole task file or unit, read with no
// assumption about its bytes; as a folder name, for which a task and units
// are made and read back; and as values written into a unit, a crontab
// line and XML, each unquoted again by a plain model of its reader's rules
// (systemd's quotes and specifiers, cron's %, the shell's single quotes).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/systemd_units.h"
#include "check/task_xml.h"
#include "fuzz_check.h"

namespace tunzo::fuzz {
namespace {

// A word between double quotes as systemd unquotes it, then its specifiers
// (%% for %) and, in a command, $$ for $. Nothing when it is not one word.
std::optional<std::string> SystemdUnquoted(const std::string& word, bool expands_variables) {
  if (word.size() < 2 || word.front() != '"' || word.back() != '"') return std::nullopt;
  std::string unquoted;
  for (std::size_t i = 1; i + 1 < word.size(); ++i) {
    if (word[i] == '"') return std::nullopt;
    if (word[i] == '\\') {
      if (i + 2 >= word.size()) return std::nullopt;
      ++i;
    }
    unquoted.push_back(word[i]);
  }
  std::string expanded;
  for (std::size_t i = 0; i < unquoted.size(); ++i) {
    const char c = unquoted[i];
    if (c == '%' || (c == '$' && expands_variables)) {
      if (i + 1 >= unquoted.size() || unquoted[i + 1] != c) return std::nullopt;
      ++i;
    }
    expanded.push_back(c);
  }
  return expanded;
}

// A crontab line's command as cron passes it on (\% a %, any other % the
// end), cut into words as /bin/sh does with single quotes and backslashes.
std::vector<std::string> CronWords(const std::string& command) {
  std::string passed;
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (command[i] == '\\' && i + 1 < command.size() && command[i + 1] == '%') {
      passed.push_back('%');
      ++i;
    } else if (command[i] == '%') {
      break;
    } else {
      passed.push_back(command[i]);
      if (command[i] == '\\' && i + 1 < command.size()) passed.push_back(command[++i]);
    }
  }
  std::vector<std::string> words;
  std::optional<std::string> word;
  for (std::size_t i = 0; i < passed.size(); ++i) {
    const char c = passed[i];
    if (c == ' ') {
      if (word) words.push_back(*word);
      word.reset();
    } else if (c == '\'') {
      const std::size_t end = passed.find('\'', i + 1);
      if (end == std::string::npos) Fail("an unclosed quote in the crontab line " + Escaped(command));
      word = word.value_or("") + passed.substr(i + 1, end - i - 1);
      i = end;
    } else if (c == '\\' && i + 1 < passed.size()) {
      word = word.value_or("") + passed[++i];
    } else {
      word = word.value_or("") + c;
    }
  }
  if (word) words.push_back(*word);
  return words;
}

// Whatever the bytes, the readers end and agree with what they are for.
void CheckReaders(const std::string& bytes, const std::string& folder) {
  const StoredTask stored = ReadStoredTask(bytes);
  if (stored.description && stored.description->size() > bytes.size()) Fail("a description longer than its file");
  if (TaskMadeFor(bytes, folder) != (stored.description == TaskMark(folder))) Fail("TaskMadeFor disagrees");
  const bool ours = bytes.substr(0, bytes.find('\n')) == JobUnitMark(folder);
  if (UnitMadeFor(bytes, folder) != ours) Fail("UnitMadeFor(" + Escaped(bytes) + ") is not the first line's test");
}

// What the tool writes for a folder, it reads back as made for that folder
// and no other, with every part in place.
void CheckRoundTrips(const std::string& folder) {
  const TaskFacts facts{folder, "C:\\T\\Tunzo.exe", {6, 30}, folder.size() % 2 == 1};
  const std::string xml = TaskXml(facts);
  const StoredTask stored = ReadStoredTask(xml);
  if (!TaskMadeFor(xml, folder)) Fail("a task made for " + Escaped(folder) + " is not read back as its own");
  if (TaskMadeFor(xml, folder + "x")) Fail("a task made for " + Escaped(folder) + " taken for another folder's");
  if (!TaskMissing(stored, facts).empty()) Fail("a task made for " + Escaped(folder) + " lacks a part");
  if (XmlDecoded(XmlEscaped(folder)) != folder) Fail("XML escaping does not round-trip " + Escaped(folder));

  const JobUnitFacts unit{"/" + folder, "/opt/" + folder, folder, folder, {23, 59}, true};
  if (!UnitMadeFor(JobServiceText(unit), unit.folder)) Fail("a service made for " + Escaped(folder) + " is not ours");
  if (UnitMadeFor(JobTimerText(unit), unit.folder + "x")) Fail("a timer taken for another folder's");
  const std::optional<std::string> command = SystemdUnquoted(SystemdCommandWord(folder), true);
  if (command != folder) Fail("ExecStart does not read back " + Escaped(folder));
  const std::optional<std::string> assignment = SystemdUnquoted(SystemdAssignment("A", folder), false);
  if (assignment != "A=" + folder) Fail("Environment does not read back " + Escaped(folder));

  const std::string line = JobCrontabLine(unit);
  std::vector<std::string> words = CronWords(line);
  std::vector<std::string> expected{"59", "23", "*", "*", "*", "cd", unit.folder, "&&"};
  for (const auto& [name, value] : JobEnvironment(unit)) expected.push_back(name + "=" + value);
  for (const char* rest : {"", "/O", "2>>tunzo.log"}) expected.push_back(*rest ? rest : unit.program);
  if (words != expected) Fail("the crontab line does not read back: " + Escaped(line));
}

}  // namespace
}  // namespace tunzo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // A folder name: the input's first line, its control bytes (which the
  // tool refuses in a folder) dropped.
  std::string folder;
  for (const char c : bytes.substr(0, bytes.find('\n'))) {
    if (!tunzo::HasControlByte(std::string(1, c))) folder.push_back(c);
  }
  tunzo::fuzz::CheckReaders(bytes, folder);
  tunzo::fuzz::CheckRoundTrips(folder);
  return 0;
}
