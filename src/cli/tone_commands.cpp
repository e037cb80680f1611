// tones, plans and check: the image read as tones and against the national plans, from
// FILE or from the device.

#include <algorithm>
#include <string>

#include "cli/cli_failure.hpp"
#include "cli/command_output.hpp"
#include "cli/commands.hpp"
#include "cli/device_session.hpp"
#include "cli/image_files.hpp"
#include "cli/tone_reports.hpp"
#include "cli/tone_values.hpp"
#include "tones/cadence_svg.hpp"

namespace vardek {
namespace {

// Where the image came from, for check's JSON: {"file": FILE} or {"port": PATH}.
struct ImageSource {
  std::string_view key;
  std::string value;
};

// The text or JSON on `out`, or with --svg the picture, saved on `files` (`source` names
// the file or port in its title).
int Tones(const CliRequest& request, const ParameterImage& image, const std::string& source,
          FileSystem& files, std::FILE* out) {
  const ToneSet tones = TonesOfImage(image);
  if (request.svg) {
    SaveOrPrint(files, *request.svg, CadenceSvg(tones, source), out);
    return exit_status::kSuccess;
  }
  const std::vector<NationalPlan> plans = BuiltInPlans();
  PrintResult(
      out, request.json, [&](JsonWriter& json) { WriteTonesJson(json, tones, plans); },
      [&] { return TonesText(tones, plans, StdoutTimelineStyle()); });
  return exit_status::kSuccess;
}

int Check(const CliRequest& request, const NationalPlan& plan, const ParameterImage& image,
          const ImageSource& source, std::FILE* out) {
  const std::vector<ToneCheck> checks = CheckTones(TonesOfImage(image), plan);
  PrintResult(
      out, request.json,
      [&](JsonWriter& json) {
        json.BeginObject().Key(source.key).String(source.value);
        WriteCheckJson(json, plan, checks);
        json.EndObject();
      },
      [&] { return CheckText(checks); });
  const bool equal = std::all_of(checks.begin(), checks.end(),
                                 [](const ToneCheck& check) { return check.Equal(); });
  return equal ? exit_status::kSuccess : exit_status::kDifferent;
}

}  // namespace

int RunTones(const CliRequest& request, FileSystem& files) {
  Progress warnings(ProgressMode::kMessagesOnly);
  return Tones(request, LoadImageFile(request.file, warnings), request.file, files, stdout);
}

int RunTones(const CliRequest& request, DeviceEnvironment& environment) {
  std::string port;
  const ParameterImage image = FreshDeviceImage(request, environment, port);
  return Tones(request, image, port, environment.host.Files(), environment.out);
}

int RunPlans(const CliRequest& request) {
  const std::vector<NationalPlan> plans = BuiltInPlans();
  PrintResult(
      stdout, request.json, [&](JsonWriter& json) { WritePlansJson(json, plans); },
      [&] { return PlansText(plans); });
  return exit_status::kSuccess;
}

// The plan is looked up first: an unknown one touches neither FILE nor the device.
int RunCheck(const CliRequest& request) {
  const std::vector<NationalPlan> plans = BuiltInPlans();
  const NationalPlan& plan = RequiredPlan(plans, *request.plan);
  Progress warnings(ProgressMode::kMessagesOnly);
  return Check(request, plan, LoadImageFile(request.file, warnings), {"file", request.file},
               stdout);
}

int RunCheck(const CliRequest& request, DeviceEnvironment& environment) {
  const std::vector<NationalPlan> plans = BuiltInPlans();
  const NationalPlan& plan = RequiredPlan(plans, *request.plan);
  std::string port;
  const ParameterImage image = FreshDeviceImage(request, environment, port);
  return Check(request, plan, image, {"port", port}, environment.out);
}

}  // namespace vardek
