// show, set and diff of two files: the parameters of files, no device needed.

#include <cstdio>
#include <set>
#include <string>

#include "cli/cli_failure.hpp"
#include "cli/command_output.hpp"
#include "cli/commands.hpp"
#include "cli/image_files.hpp"
#include "cli/parameter_edit.hpp"
#include "cli/progress.hpp"

namespace vardek {

int RunShow(const CliRequest& request) {
  Progress warnings(ProgressMode::kMessagesOnly);
  const std::vector<ShownField> fields = ShownFields(LoadImageFile(request.file, warnings));
  const auto document = [&](JsonWriter& json) {
    json.BeginObject();
    json.Key("file").String(request.file);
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
  PrintResult(stdout, request.json, document, lines);
  return exit_status::kSuccess;
}

int RunSet(const CliRequest& request, FileSystem& files) {
  // Every value is checked before anything is saved: one refusal leaves FILE untouched.
  std::set<std::string> named;
  for (const auto& [name, value] : request.assignments) {
    if (std::optional<std::string> refusal = RefusalOf(name, value, request.force)) {
      throw CliFailure(exit_status::kUsage, *refusal);
    }
    if (!named.insert(name).second) {
      throw CliFailure(exit_status::kUsage, "campo indicato piu' volte: " + name);
    }
  }
  Progress warnings(ProgressMode::kMessagesOnly);
  const ParameterImage image =
      LoadExactImageFile(request.file, request.force, "salvarlo", warnings);
  SaveImageFile(files, request.file, WithAssignments(image, request.assignments));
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
