#include "platform/x11/check_probe_x11.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "check/plan_text.h"
#include "core/launch_folder.h"
#include "core/paths.h"
#include "core/posix_start.h"
#include "platform/x11/hidden_window_x11.h"
#include "platform/posix/posix_script_file.h"
#include "platform/posix/program_search_posix.h"
#include "platform/x11/desktop_x11.h"
#include "platform/x11/pointer_screen_x11.h"
#include "platform/x11/screen_resolution_x11.h"
#include "platform/x11/window_facts_x11.h"
#include "ui/form1_layout.h"

namespace tunzo {
namespace {

std::string CornerText(const FormLayout& layout) { return PointText(ScreenPoint{layout.left, layout.top}); }

}  // namespace

std::unique_ptr<ByteSource> CheckProbeX11::OpenScript(const std::string& path) { return OpenSharedForReading(path); }

bool CheckProbeX11::IsFolder(const std::string& path) const {
  struct stat status{};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string CheckProbeX11::Join(const std::string& folder, const std::string& name) const {
  return AgainstDirectory(folder, name, PathStyle::kPosix);
}

FolderRules CheckProbeX11::LaunchFolderRules() const { return kPosixFolderRules; }

std::string CheckProbeX11::CurrentDirectory() const {
  std::string path = ReadCurrentDirectory();
  return path.empty() ? std::string(".") : path;
}

std::optional<std::string> CheckProbeX11::EnterFolder(const std::string& cwd, const std::string& folder) const {
  const std::string path = AgainstDirectory(cwd, folder, PathStyle::kPosix);
  if (!IsFolder(path) || access(path.c_str(), X_OK) != 0) return std::nullopt;
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) == nullptr) return std::nullopt;
  return std::string(real);
}

ProgramReport CheckProbeX11::FindProgram(const std::string& cwd, const std::string& command_line) const {
  const char* path = std::getenv("PATH");
  return FindProgramPosix(cwd, command_line, path != nullptr ? std::optional<std::string>(path) : std::nullopt);
}

OriginReport CheckProbeX11::UnattendedOrigin() {
  if (origin_) return *origin_;
  const FormLayout& layout = Form1Layout();
  if (display_ == nullptr) {
    origin_ = OriginReport{{layout.left, layout.top},
                           "assumed: no X display, so the designed corner " + CornerText(layout) + " with no frame"};
    return *origin_;
  }
  const HiddenWindowX11 window(display_, layout);
  const FrameExtents& frame = window.Frame();
  origin_ = OriginReport{window.ClientOrigin(),
                         window.FrameKnown()
                             ? "the designed corner " + CornerText(layout) + " plus the frame the window manager reported (left " +
                                   std::to_string(frame.left) + ", top " + std::to_string(frame.top) + ")"
                             : "the designed corner " + CornerText(layout) +
                                   ": no window manager reported a frame"};
  return *origin_;
}

std::optional<ScreenRect> CheckProbeX11::Screen() const {
  if (display_ == nullptr) return std::nullopt;
  return ReadPointerScreen(display_);
}

std::optional<ClickBarrier> CheckProbeX11::FindClickBarrier(std::optional<ScreenPoint> click_point) {
  return barriers_.Find(click_point);
}

std::string CheckProbeX11::DisplayName() const {
  std::string name("DISPLAY=");
  if (display_ != nullptr) return name.append(DisplayString(display_));
  const char* named = std::getenv("DISPLAY");
  if (named == nullptr) return "DISPLAY is not set: no X display to click on";
  return name.append(named).append(", which cannot be opened");
}

std::optional<WindowFacts> CheckProbeX11::WindowAt(ScreenPoint point) { return ReadTopLevelWindowAt(display_, point); }

std::optional<ScreenFacts> CheckProbeX11::ScreenNow() const {
  const int screen = DefaultScreen(display_);
  return ScreenFacts{DisplayWidth(display_, screen), DisplayHeight(display_, screen), ScreenDpi(display_), {}};
}

std::optional<std::string> CheckProbeX11::GuardSetting() const {
  const char* value = std::getenv(kGuardVariable);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace tunzo
