#include "core/windows_desktop_state.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace tunzo {
namespace {

std::string Name(std::optional<bool> fact) { return fact ? (*fact ? "yes" : "no") : "unknown"; }

// What the decision must be: the first known fact that blocks, in the order
// hidden, disconnected, other desktop.
std::optional<ClickBarrier> Expected(const WindowsDesktopFacts& facts) {
  if (facts.station_visible == false) return ClickBarrier::kHidden;
  if (facts.session_connected == false) return ClickBarrier::kDisconnected;
  if (facts.thread_desktop_has_input == false) return ClickBarrier::kOtherDesktop;
  return std::nullopt;
}

// Every combination of the three facts, each yes, no or unknown.
TEST(WindowsDesktopState, EveryCombinationOfFacts) {
  const std::array<std::optional<bool>, 3> values = {true, false, std::nullopt};
  for (const auto visible : values) {
    for (const auto connected : values) {
      for (const auto has_input : values) {
        const WindowsDesktopFacts facts{visible, connected, has_input};
        SCOPED_TRACE("visible " + Name(visible) + ", connected " + Name(connected) + ", input " + Name(has_input));
        EXPECT_EQ(DecideWindowsClickBarrier(facts), Expected(facts));
      }
    }
  }
}

// The cases a user meets, spelt out: the order and the unknown facts.
TEST(WindowsDesktopState, NamedCases) {
  const struct {
    const char* name;
    WindowsDesktopFacts facts;
    std::optional<ClickBarrier> barrier;
  } cases[] = {
      {"an unlocked console session", {true, true, true}, std::nullopt},
      {"nothing could be read", {}, std::nullopt},
      {"a session query that fails (Wine)", {true, std::nullopt, true}, std::nullopt},
      {"a task run whether or not the user is logged on", {false, true, false}, ClickBarrier::kHidden},
      {"hidden, the rest unknown", {false, std::nullopt, std::nullopt}, ClickBarrier::kHidden},
      {"a locked workstation", {true, true, false}, ClickBarrier::kOtherDesktop},
      {"locked, the session unknown", {true, std::nullopt, false}, ClickBarrier::kOtherDesktop},
      {"a closed remote session", {true, false, true}, ClickBarrier::kDisconnected},
      {"a closed remote session, its desktop not the input one", {true, false, false}, ClickBarrier::kDisconnected},
      {"hidden and disconnected", {false, false, true}, ClickBarrier::kHidden},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecideWindowsClickBarrier(c.facts), c.barrier);
  }
}

}  // namespace
}  // namespace tunzo
