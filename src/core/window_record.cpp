#include "core/window_record.h"

#include <charconv>
#include <initializer_list>
#include <utility>

#include "core/printable_text.h"

namespace tunzo {
namespace {

constexpr std::array<std::string_view, 4> kClickKeys{"click 1", "click 2", "click 3", "click 4"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Thrown inside the reader only; ReadWindowRecord turns it into its result.
struct Malformed {
  std::string message;
};

// The message is joined here from its pieces, once, rather than by a chain
// of string temporaries at each of the reader's many refusals.
[[noreturn]] void Reject(std::initializer_list<std::string_view> pieces) {
  Malformed malformed;
  for (const std::string_view piece : pieces) malformed.message.append(piece);
  throw malformed;
}

// A number's decimal text on the stack, for a message's pieces.
class Decimal {
 public:
  explicit Decimal(std::int32_t value) : length_(static_cast<std::size_t>(std::to_chars(text_, text_ + sizeof text_, value).ptr - text_)) {}
  operator std::string_view() const { return {text_, length_}; }

 private:
  char text_[12];
  std::size_t length_;
};

// "..." with \" \\ \xNN, the whole value; or the value as it stands.
std::string ValueOf(std::string_view raw) {
  if (raw.empty() || raw.front() != '"') return std::string(raw);
  if (raw.size() < 2 || raw.back() != '"') Reject({"a quoted value must end with a double quote"});
  const std::string_view inner = raw.substr(1, raw.size() - 2);
  std::string value;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const char c = inner[i];
    if (c == '"') Reject({"a double quote inside quoted text must be written \\\""});
    if (c != '\\') {
      value += c;
      continue;
    }
    if (i + 1 >= inner.size()) Reject({"a backslash ends the quoted text"});
    const char next = inner[++i];
    if (next == '"' || next == '\\') {
      value += next;
    } else if (next == 'x') {
      unsigned int byte = 0;
      const bool two_digits = i + 2 < inner.size() &&
                              std::string_view("0123456789ABCDEFabcdef").find(inner[i + 1]) != std::string_view::npos &&
                              std::string_view("0123456789ABCDEFabcdef").find(inner[i + 2]) != std::string_view::npos;
      if (!two_digits) Reject({"\\x must be followed by two hexadecimal digits"});
      std::from_chars(inner.data() + i + 1, inner.data() + i + 3, byte, 16);
      value += static_cast<char>(byte);
      i += 2;
    } else {
      Reject({"unknown escape in quoted text (\\\", \\\\ and \\xNN are known)"});
    }
  }
  return value;
}

// A count of decimal digits only, within [least, most].
std::int32_t NumberOf(std::string_view text, std::int32_t least, std::int32_t most, std::string_view what) {
  std::int64_t value = 0;
  const bool digits_only = !text.empty() && text.size() <= 12 &&
                           text.find_first_not_of("0123456789") == std::string_view::npos;
  if (digits_only) std::from_chars(text.data(), text.data() + text.size(), value);
  if (!digits_only || value < least || value > most) {
    Reject({what, " must be a whole number from ", Decimal(least), " to ", Decimal(most), ", not \"",
            PrintableText(text), "\""});
  }
  return static_cast<std::int32_t>(value);
}

// Splits "A x B at C<rest>" into its three numbers' texts and the rest.
struct SizeAt {
  std::string_view width, height, at;
};
std::optional<SizeAt> SplitSizeAt(std::string_view text) {
  const std::size_t x = text.find(" x ");
  const std::size_t at = text.find(" at ");
  if (x == std::string_view::npos || at == std::string_view::npos || at < x) return std::nullopt;
  return SizeAt{text.substr(0, x), text.substr(x + 3, at - x - 3), text.substr(at + 4)};
}

constexpr std::int32_t kMaxPixels = 1 << 20;

ScreenFacts ScreenOf(std::string_view value) {
  const std::optional<SizeAt> parts = SplitSizeAt(value);
  constexpr std::string_view kDpi = " dpi";
  if (!parts || parts->at.size() <= kDpi.size() || !parts->at.ends_with(kDpi)) {
    Reject({"screen must read WIDTH x HEIGHT at DPI dpi, as in \"1280 x 1024 at 96 dpi\""});
  }
  ScreenFacts screen;
  screen.width = NumberOf(parts->width, 1, kMaxPixels, "the screen's width");
  screen.height = NumberOf(parts->height, 1, kMaxPixels, "the screen's height");
  screen.dpi = NumberOf(parts->at.substr(0, parts->at.size() - kDpi.size()), 1, 10000, "the screen's dpi");
  return screen;
}

std::int32_t SignedNumberOf(std::string_view text, std::string_view what) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::int32_t magnitude = NumberOf(negative ? text.substr(1) : text, 0, kMaxPixels, what);
  return negative ? -magnitude : magnitude;
}

ScreenRect MonitorOf(std::string_view value) {
  const std::optional<SizeAt> parts = SplitSizeAt(value);
  const std::size_t comma = parts ? parts->at.find(", ") : std::string_view::npos;
  if (comma == std::string_view::npos) Reject({"monitor must read WIDTH x HEIGHT at X, Y, as in \"1280 x 1024 at 0, 0\""});
  ScreenRect monitor;
  monitor.width = NumberOf(parts->width, 1, kMaxPixels, "a monitor's width");
  monitor.height = NumberOf(parts->height, 1, kMaxPixels, "a monitor's height");
  monitor.x = SignedNumberOf(parts->at.substr(0, comma), "a monitor's X");
  monitor.y = SignedNumberOf(parts->at.substr(comma + 2), "a monitor's Y");
  return monitor;
}

std::int32_t WaitOf(std::string_view value) {
  if (value.ends_with(" s")) value.remove_suffix(2);
  return NumberOf(value, 0, kMaxWindowWaitSeconds, "wait (seconds)");
}

// Builds the record line by line; remembers what each line has said.
class RecordReader {
 public:
  void Line(std::string_view line) {
    const std::string_view text = TrimBlanks(line);
    if (text.empty() || text.front() == '#') return;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) Reject({"a line must read KEY: VALUE"});
    const std::string_view key = TrimBlanks(text.substr(0, colon));
    const std::string value = ValueOf(TrimBlanks(text.substr(colon + 1)));
    for (std::size_t i = 0; i < kClickKeys.size(); ++i) {
      if (key == kClickKeys[i]) return Click(i, value);
    }
    if (key == "wait") {
      Once(wait_seen_, "wait");
      record_.wait_seconds = WaitOf(value);
    } else if (key == "screen") {
      if (record_.screen) Reject({"screen is given twice"});
      const std::vector<ScreenRect> monitors = std::move(monitors_);
      record_.screen = ScreenOf(value);
      record_.screen->monitors = monitors;
    } else if (key == "monitor") {
      std::vector<ScreenRect>& monitors = record_.screen ? record_.screen->monitors : monitors_;
      if (monitors.size() >= 64) Reject({"more than 64 monitors"});
      monitors.push_back(MonitorOf(value));
    } else if (key == "class" || key == "program" || key == "title") {
      Fact(key, value);
    } else {
      Reject({"unknown key \"", PrintableText(key),
              "\" (known: wait, screen, monitor, click 1 to click 4, class, program, title)"});
    }
  }

  WindowRecord Finish() {
    if (!monitors_.empty()) Reject({"monitor lines without a screen line"});
    for (std::size_t i = 0; i < kClickKeys.size(); ++i) {
      if (!click_seen_[i]) Reject({kClickKeys[i], " is missing"});
    }
    return record_;
  }

 private:
  static void Once(bool& seen, std::string_view key) {
    if (seen) Reject({key, " is given twice"});
    seen = true;
  }

  void Click(std::size_t index, const std::string& value) {
    Once(click_seen_[index], kClickKeys[index]);
    if (value != "window" && value != "no window") Reject({"a click must be \"window\" or \"no window\""});
    record_.clicks[index].desktop = value == "no window";
    current_ = index;
    facts_seen_ = {};
  }

  void Fact(std::string_view key, const std::string& value) {
    if (!current_) Reject({key, " comes before any click line"});
    RecordedWindow& window = record_.clicks[*current_];
    if (window.desktop) Reject({key, " of a click recorded as no window"});
    if (key == "class") {
      Once(facts_seen_[0], key);
      window.class_name = value;
    } else if (key == "program") {
      Once(facts_seen_[1], key);
      window.program = value;
    } else {
      Once(facts_seen_[2], key);
      window.title = value;
    }
  }

  WindowRecord record_;
  bool wait_seen_ = false;
  std::array<bool, 4> click_seen_{};
  std::array<bool, 3> facts_seen_{};
  std::optional<std::size_t> current_;
  std::vector<ScreenRect> monitors_;  // monitor lines before the screen line
};

std::string PointsText(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

std::variant<WindowRecord, WindowRecordError> ReadWindowRecord(std::string_view text) {
  if (text.size() > kMaxWindowFileSize) {
    return WindowRecordError{0, "larger than " + std::to_string(kMaxWindowFileSize / 1024) + " KiB"};
  }
  // An editor that saves UTF-8 may put its byte order mark first.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  RecordReader reader;
  int number = 0;
  try {
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      start = end == std::string_view::npos ? text.size() : end + 1;
      if (line.ends_with('\r')) line.remove_suffix(1);
      ++number;
      if (number == 1) {
        if (!line.starts_with(kWindowFileHeading)) {
          Reject({"the first line must be \"", kWindowFileHeading, Decimal(kWindowFileVersion), "\""});
        }
        const std::int32_t version = NumberOf(line.substr(kWindowFileHeading.size()), 1, 1000, "the version");
        if (version != kWindowFileVersion) {
          Reject({"version ", Decimal(version), " is newer than this Tunzo reads (", Decimal(kWindowFileVersion), ")"});
        }
        continue;
      }
      reader.Line(line);
    }
    if (number == 0) Reject({"the file is empty"});
    number = 0;
    return reader.Finish();
  } catch (const Malformed& malformed) {
    return WindowRecordError{number, malformed.message};
  }
}

std::string WindowRecordErrorText(std::string_view file, const WindowRecordError& error) {
  std::string text(file);
  if (error.line > 0) text.append(" line ").append(std::to_string(error.line));
  return text.append(": ").append(error.message);
}

std::string MonitorText(const ScreenRect& monitor) {
  return PointsText(monitor.width, monitor.height) + " at " + std::to_string(monitor.x) + ", " +
         std::to_string(monitor.y);
}

std::string ScreenText(const ScreenFacts& screen) {
  std::string text = PointsText(screen.width, screen.height) + " at " + std::to_string(screen.dpi) + " dpi";
  for (std::size_t i = 0; i < screen.monitors.size(); ++i) {
    text.append(i == 0 ? ", monitors " : (i + 1 == screen.monitors.size() ? " and " : ", "));
    text.append(MonitorText(screen.monitors[i]));
  }
  return text;
}

}  // namespace tunzo
