// show, set and diff of two files: the parameters of files (show also of the device).

#include <cstdio>
#include <string>

#include "cli/cli_failure.hpp"
#include "cli/command_output.hpp"
#include "cli/commands.hpp"
#include "cli/device_session.hpp"
#include "cli/image_files.hpp"
#include "cli/parameter_edit.hpp"
#include "cli/progress.hpp"
#include "cli/tone_values.hpp"
#include "tones/tone_export.hpp"

namespace vardek {

namespace {

// show of `image`, read from FILE (`source` "file") or the device ("port").
int Show(const CliRequest& request, const ParameterImage& image, std::string_view source,
         const std::string& from, std::FILE* out) {
  if (request.format) {
    const ToneSet tones = TonesOfImage(image);
    PrintOut(out, *request.format == kFormatAsterisk ? AsteriskZone(tones) : FreeswitchZone(tones));
    return exit_status::kSuccess;
  }
  const std::vector<ShownField> fields = ShownFields(image);
  const auto document = [&](JsonWriter& json) {
    json.BeginObject();
    json.Key(source).String(from);
    json.Key("fields").BeginArray();
    for (const ShownField& field : fields) {
      json.BeginObject();
      json.Key("name").String(field.name);
      json.Key("label").String(field.label);
      json.Key("value").String(field.value);
      json.Key("unit");
      field.unit.empty() ? json.Null() : json.String(field.unit);
      json.Key("min");
      field.min ? json.Number(*field.min) : json.Null();
      json.Key("max");
      field.max ? json.Number(*field.max) : json.Null();
      json.Key("accepts");
      field.min ? json.Null() : json.String(field.range);
      json.EndObject();
    }
    json.EndArray().EndObject();
  };
  const auto lines = [&fields] {
    std::string text;
    for (const ShownField& field : fields) {
      text += field.name;
      text += '\t';
      text += field.label;
      text += '\t';
      text += field.value;
      text += '\t';
      text += field.unit.empty() ? "-" : field.unit;
      text += '\t';
      text += field.range;
      text += '\n';
    }
    return text;
  };
  PrintResult(out, request.json, document, lines);
  return exit_status::kSuccess;
}

}  // namespace

int RunShow(const CliRequest& request) {
  Progress warnings(ProgressMode::kMessagesOnly);
  return Show(request, LoadImageFile(request.file, warnings), "file", request.file, stdout);
}

int RunShow(const CliRequest& request, DeviceEnvironment& environment) {
  std::string port;
  const ParameterImage image = FreshDeviceImage(request, environment, port);
  return Show(request, image, "port", port, environment.out);
}

int RunSet(const CliRequest& request, FileSystem& files) {
  // Every value is checked before anything is saved: one refusal leaves FILE untouched.
  Progress warnings(ProgressMode::kMessagesOnly);
  const std::vector<Assignment> assignments = SetAssignments(request, BuiltInPlans(), warnings);
  const ParameterImage image =
      LoadExactImageFile(request.file, request.force, "salvarlo", warnings);
  SaveImageFile(files, request.file, WithAssignments(image, assignments));
  return exit_status::kSuccess;
}

int RunFileDiff(const CliRequest& request) {
  Progress warnings(ProgressMode::kMessagesOnly);
  const ParameterImage file = LoadImageFile(request.file, warnings);
  const ParameterImage other = LoadImageFile(*request.other, warnings);
  const std::vector<Difference> differences = Differences(file, other);
  return PrintDiff(stdout, request, "other", *request.other, differences);
}

}  // namespace vardek
