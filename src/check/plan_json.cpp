#include "check/plan_json.h"

#include <cstdio>

#include "check/plan_text.h"
#include "core/printable_text.h"

namespace tunzo {
namespace {

class JsonWriter {
 public:
  std::string text;
  JsonWriter& Raw(std::string_view raw) { text.append(raw); return *this; }
  JsonWriter& Key(std::string_view key) { return Raw(JsonString(key)).Raw(":"); }
  JsonWriter& Field(std::string_view key, std::string_view value) { return Key(key).Raw(JsonString(value)).Raw(","); }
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
    case ProgramReport::Result::kFound: return "found";
    case ProgramReport::Result::kNotFound: return "not found";
    case ProgramReport::Result::kNotExecutable: return "not executable";
    case ProgramReport::Result::kNothingToStart: return "nothing to start";
  }
  return "";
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
      json.Flag("folder_from_argument", launch.folder_from_argument).Field("directory", launch.directory);
      json.Key("program");
      if (!launch.program) {
        json.Raw("null,");
      } else {
        json.Raw("{").Field("name", launch.program->program).Field("result", ProgramResult(launch.program->result));
        json.Field("path", launch.program->path).Close("},");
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

}  // namespace

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '"' || byte == '\\') {
      json += '\\';
      json += static_cast<char>(byte);
    } else if (byte >= 32 && byte < 127) {
      json += static_cast<char>(byte);
    } else if (const std::size_t length = byte >= 0x80 ? Utf8SequenceLength(text, i) : 0) {
      json.append(text.substr(i, length));
      i += length - 1;
    } else {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04X", byte);
      json += escape;
    }
  }
  return json + "\"";
}

std::string PlanJson(const Plan& plan) {
  JsonWriter json;
  json.Raw("{").Field("script", plan.script_path);
  json.Key("origin").Raw("{").Field("x", plan.origin.client_origin.x).Field("y", plan.origin.client_origin.y);
  json.Field("how", plan.origin.how).Close("},");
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
  json.Close("],").Key("summary").Raw("{").Field("wait_ms", plan.total_wait_ms);
  json.Field("launches", plan.launches).Field("clicks", plan.clicks).Close("},");
  json.Key("verdict").Raw("{").Flag("completes", !plan.error).Key("error");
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
