#include "check/plan_json.h"

#include <cstdio>
#include <vector>

#include "check/plan_text.h"
#include "core/printable_text.h"
#include "core/window_guard.h"

namespace tunzo {
namespace {

class JsonWriter {
 public:
  std::string text;
  JsonWriter& Raw(std::string_view raw) { text.append(raw); return *this; }
  JsonWriter& Key(std::string_view key) { return Raw(JsonString(key)).Raw(":"); }
  // Text from outside, with its exact bytes beside it where JSON cannot
  // carry them.
  JsonWriter& Field(std::string_view key, std::string_view value) {
    Key(key).Raw(JsonString(value)).Raw(",");
    if (const std::optional<std::string> bytes = JsonBytesBeside(value)) {
      Key(std::string(key) + "_hex").Raw("\"").Raw(*bytes).Raw("\",");
    }
    return *this;
  }
  JsonWriter& Field(std::string_view key, const char* value) { return Field(key, std::string_view(value)); }
  // A list of texts; its "_hex" list beside it holds null for each text
  // that needs none.
  JsonWriter& List(std::string_view key, const std::vector<std::string>& values) {
    Key(key).Raw("[");
    bool any_bytes = false;
    for (const std::string& value : values) {
      Raw(JsonString(value)).Raw(",");
      any_bytes = any_bytes || JsonBytesBeside(value).has_value();
    }
    Close("],");
    if (!any_bytes) return *this;
    Key(std::string(key) + "_hex").Raw("[");
    for (const std::string& value : values) {
      const std::optional<std::string> bytes = JsonBytesBeside(value);
      Raw(bytes ? "\"" + *bytes + "\"," : std::string("null,"));
    }
    return Close("],");
  }
  JsonWriter& Field(std::string_view key, long long value) { return Key(key).Raw(std::to_string(value)).Raw(","); }
  JsonWriter& Flag(std::string_view key, bool value) { return Key(key).Raw(value ? "true," : "false,"); }
  JsonWriter& Point(std::string_view key, std::int32_t x, std::int32_t y) {
    return Key(key).Raw("{").Field("x", x).Field("y", y).Close("},");
  }
  // Ends an object or array: the last member's comma goes.
  JsonWriter& Close(std::string_view closing) {
    if (!text.empty() && text.back() == ',') text.pop_back();
    return Raw(closing);
  }
};

const char* ProgramResult(ProgramReport::Result result) {
  switch (result) {
    case ProgramReport::Result::kStarts: return "starts";
    case ProgramReport::Result::kCannotStart: return "cannot start";
    case ProgramReport::Result::kNothingToStart: return "nothing to start";
  }
  return "";
}

void WriteProgram(JsonWriter& json, const ProgramReport& program) {
  json.Raw("{").Field("name", program.program).Field("result", ProgramResult(program.result));
  json.Field("path", program.path);
  json.Key("reason");
  if (program.result == ProgramReport::Result::kCannotStart) {
    json.Raw(JsonString(program.reason)).Raw(",");
  } else {
    json.Raw("null,");
  }
  if (program.command_line) {
    json.Field("command_line", *program.command_line);
  } else {
    json.List("arguments", program.arguments);
  }
  json.Close("},");
}

void WriteLines(JsonWriter& json, const PlanStep& step, const Plan& plan) {
  json.Key("lines").Raw("[");
  for (const PlanLine& line : StepLines(plan, step)) {
    json.Raw("{").Field("number", line.number).Field("text", line.text).Field("length", static_cast<long long>(line.length));
    json.Flag("past_end", line.past_end).Flag("cut_by_ctrl_z", line.cut_by_ctrl_z).Close("},");
  }
  json.Close("],");
}

void WriteAction(JsonWriter& json, const PlanStep& step) {
  switch (step.role) {
    case Step::kWait:
      json.Field("wait_ms", step.waited_ms);
      break;
    case Step::kTitle:
      break;
    case Step::kLaunch: {
      const PlanLaunch& launch = step.launch;
      json.Field("folder", launch.folder).Flag("folder_exists", launch.entered.has_value());
      if (launch.entered) {
        json.Field("entered", *launch.entered);
      } else {
        json.Key("entered").Raw("null,");
      }
      json.Flag("folder_from_argument", launch.folder_from_argument).Field("directory", launch.directory);
      json.Key("program");
      if (!launch.program) {
        json.Raw("null,");
      } else {
        WriteProgram(json, *launch.program);
      }
      break;
    }
    case Step::kClick:
      json.Point("client", step.click.client.x, step.click.client.y);
      json.Point("screen", step.click.screen.x, step.click.screen.y);
      json.Point("lands", step.click.lands.x, step.click.lands.y);
      break;
  }
}

void WriteWindow(JsonWriter& json, std::string_view key, const std::optional<WindowFacts>& window) {
  json.Key(key);
  if (!window) {
    json.Raw("null,");
    return;
  }
  json.Raw("{").Field("class", window->class_name).Field("program", window->program).Field("title", window->title);
  json.Close("},");
}

void WriteScreen(JsonWriter& json, std::string_view key, const std::optional<ScreenFacts>& screen) {
  json.Key(key);
  if (!screen) {
    json.Raw("null,");
    return;
  }
  json.Raw("{").Field("width", screen->width).Field("height", screen->height).Field("dpi", screen->dpi);
  json.Key("monitors").Raw("[");
  for (const ScreenRect& monitor : screen->monitors) {
    json.Raw("{").Field("x", monitor.x).Field("y", monitor.y).Field("width", monitor.width);
    json.Field("height", monitor.height).Close("},");
  }
  json.Close("],").Close("},");
}

void WriteWindowCheck(JsonWriter& json, const std::optional<PlanWindowCheck>& check) {
  json.Key("window_check");
  if (!check) {
    json.Raw("null,");
    return;
  }
  json.Raw("{").Field("file", check->path).Flag("switched_off", check->switched_off).Key("error");
  json.Raw(check->error ? JsonString(*check->error) + "," : std::string("null,"));
  json.Field("wait_s", check->wait_seconds);
  WriteScreen(json, "recorded_screen", check->recorded_screen);
  WriteScreen(json, "screen_now", check->screen_now);
  json.Flag("screen_changed", check->screen_change.has_value()).Key("clicks").Raw("[");
  for (const PlanWindowClick& click : check->clicks) {
    json.Raw("{").Field("line", click.line).Point("screen", click.screen.x, click.screen.y);
    if (click.recorded.desktop) {
      WriteWindow(json, "recorded", std::nullopt);
    } else {
      WriteWindow(json, "recorded", WindowFacts{click.recorded.class_name, click.recorded.title, std::nullopt,
                                                click.recorded.program, std::nullopt});
    }
    WriteWindow(json, "now", click.now);
    json.Field("verdict", VerdictName(click.verdict)).Close("},");
  }
  json.Close("],").Close("},");
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  const auto escape_unit = [&json](char32_t unit) {
    char escape[12];
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
    json += escape;
  };
  // A character past U+FFFF as its UTF-16 surrogate pair, as JSON writes it.
  const auto escape = [&escape_unit](char32_t code_point) {
    if (code_point < 0x10000) return escape_unit(code_point);
    escape_unit(0xD800 + ((code_point - 0x10000) >> 10));
    escape_unit(0xDC00 + ((code_point - 0x10000) & 0x3FF));
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      // A stray byte: shown, not carried (the "_hex" text beside carries it).
      static constexpr char kDigits[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(text[i]);
      json.append("\\\\x").append(1, kDigits[byte >> 4]).append(1, kDigits[byte & 0xF]);
      i += 1;
      continue;
    }
    const char32_t code_point = Utf8CodePoint(text, i, length);
    if (code_point == '"' || code_point == '\\') {
      json.append(1, '\\').append(1, static_cast<char>(code_point));
    } else if (code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F) || code_point == 0x2028 ||
               code_point == 0x2029 || IsHidingFormatCharacter(code_point)) {
      // Escaped, not dropped: a JSON reader gets the character back, a
      // person reading the document sees that it is there.
      escape(code_point);
    } else {
      json.append(text.substr(i, length));
    }
    i += length;
  }
  return json + "\"";
}

std::optional<std::string> JsonBytesBeside(std::string_view text) {
  bool valid = true;
  for (std::size_t i = 0; i < text.size() && valid;) {
    const std::size_t length = Utf8SequenceLength(text, i);
    valid = length != 0;
    i += length;
  }
  if (valid) return std::nullopt;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(text.size() * 2);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    hex.append(1, kDigits[byte >> 4]).append(1, kDigits[byte & 0xF]);
  }
  return hex;
}

std::string PlanJson(const Plan& plan) {
  JsonWriter json;
  json.Raw("{").Field("script", plan.script_path);
  json.Key("origin").Raw("{").Field("x", plan.origin.client_origin.x).Field("y", plan.origin.client_origin.y);
  json.Field("how", plan.origin.how).Close("},");
  json.Field("display", plan.display);
  json.Key("screen");
  if (plan.screen) {
    json.Raw("{").Field("width", plan.screen->width).Field("height", plan.screen->height).Close("},");
  } else {
    json.Raw("null,");
  }
  json.Key("steps").Raw("[");
  for (const PlanStep& step : plan.steps) {
    json.Raw("{").Field("role", RoleName(step.role)).Field("first_line", step.first_line);
    WriteLines(json, step, plan);
    json.Flag("failed", step.failed);
    if (!step.failed) WriteAction(json, step);
    json.Close("},");
  }
  json.Close("],").Key("warnings").Raw("[");
  for (const PlanWarning& warning : plan.warnings) {
    json.Raw("{").Field("line", warning.line).Field("text", warning.text).Close("},");
  }
  json.Close("],");
  WriteWindowCheck(json, plan.window_check);
  json.Key("summary").Raw("{").Field("wait_ms", plan.total_wait_ms);
  json.Field("launches", plan.launches).Field("clicks", plan.clicks).Close("},");
  json.Key("verdict").Raw("{").Flag("completes", !plan.error).Key("barrier");
  if (plan.error && plan.error->barrier) {
    json.Raw(JsonString(BarrierName(*plan.error->barrier))).Raw(",");
  } else {
    json.Raw("null,");
  }
  json.Key("error");
  if (plan.error) {
    json.Raw("{").Field("kind", plan.error->kind).Field("message", plan.error->message);
    json.Field("line", plan.error->line).Close("},");
  } else {
    json.Raw("null,");
  }
  json.Close("},").Field("exit_code", plan.error ? 1 : 0).Close("}\n");
  return json.text;
}

}  // namespace tunzo
