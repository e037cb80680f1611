// read and diff: a fresh read-out, printed or saved, or compared with FILE.

#include <cstdio>
#include <string>

#include "cli/cli_failure.hpp"
#include "cli/commands.hpp"
#include "cli/device_session.hpp"
#include "cli/image_files.hpp"
#include "model/param_file.hpp"

namespace vardek {

int RunRead(const CliRequest& request, DeviceEnvironment& environment) {
  Progress progress(environment.err, !request.quiet, environment.err_is_terminal);
  DeviceSession session(request, environment, progress);
  session.Connect();
  session.ReadOut();
  progress.Finish();
  const ParameterImage& image = session.State().DeviceImage;
  if (request.output == "-") {
    const std::string text = ParameterFileText(image);
    std::fwrite(text.data(), 1, text.size(), environment.out);
  } else {
    SaveImageFile(request.output, image);
  }
  return cli_status::kSuccess;
}

int RunDiff(const CliRequest& request, DeviceEnvironment& environment) {
  const ParameterImage file = LoadImageFile(request.file);
  // diff takes no -q: its progress would have no way to be silenced.
  Progress progress(environment.err, false, false);
  DeviceSession session(request, environment, progress);
  session.Connect();
  session.ReadOut();
  const std::vector<Difference> differences = Differences(file, session.State().DeviceImage);
  if (request.json) {
    JsonWriter json;
    json.BeginObject();
    json.Key("file").String(request.file);
    json.Key("port").String(session.PortPath());
    json.Key("equal").Bool(differences.empty());
    json.Key("differences");
    WriteDifferences(json, differences);
    json.EndObject();
    std::fputs(json.Text().c_str(), environment.out);
  } else {
    std::fputs(DifferenceLines(differences).c_str(), environment.out);
  }
  return differences.empty() ? cli_status::kSuccess : cli_status::kDifferent;
}

}  // namespace vardek
