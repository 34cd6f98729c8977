// The unattended run's hidden main window, as far as a checked or recorded
// run asks it: where its client area stands. Nothing is shown or changed.
#pragma once

#include <string>
#include <string_view>

#include "core/geometry.h"
#include "platform.h"

namespace tunzo {

class OriginWindow : public FormWindow {
 public:
  explicit OriginWindow(ScreenPoint origin) : origin_(origin) {}
  ScreenPoint ClientOrigin() const override { return origin_; }
  void Hide() override {}
  std::string ControlText(std::string_view) const override { return {}; }
  void SetControlText(std::string_view, const std::string&) override {}

 private:
  ScreenPoint origin_;
};

}  // namespace tunzo
