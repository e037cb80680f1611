// show and set: the parameters of FILE, no device needed.

#include <cstdio>
#include <string>

#include "cli/cli_failure.hpp"
#include "cli/commands.hpp"
#include "cli/image_files.hpp"
#include "cli/json_writer.hpp"
#include "cli/parameter_edit.hpp"

namespace vardek {

int RunShow(const CliRequest& request) {
  const std::vector<ShownField> fields = ShownFields(LoadImageFile(request.file));
  if (request.json) {
    JsonWriter json;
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
    std::fputs(json.Text().c_str(), stdout);
    return cli_status::kSuccess;
  }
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
  std::fputs(text.c_str(), stdout);
  return cli_status::kSuccess;
}

int RunSet(const CliRequest& request) {
  // Every value is checked before anything is saved: one refusal leaves FILE untouched.
  for (const auto& [name, value] : request.assignments) {
    if (std::optional<std::string> refusal = RefusalOf(name, value, request.force)) {
      throw CliFailure(cli_status::kUsage, *refusal);
    }
  }
  const ParameterImage image = LoadImageFile(request.file);
  SaveImageFile(request.file, WithAssignments(image, request.assignments));
  return cli_status::kSuccess;
}

}  // namespace vardek
