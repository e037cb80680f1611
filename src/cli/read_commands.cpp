// read and diff: a fresh read-out, printed or saved, or compared with FILE.

#include <string>

#include "cli/cli_failure.hpp"
#include "cli/command_output.hpp"
#include "cli/commands.hpp"
#include "cli/device_session.hpp"
#include "cli/image_files.hpp"
#include "model/param_file.hpp"

namespace vardek {

// `image` refers to the read-out held in the session's state, so it is valid only while `session`
// lives.
int RunRead(const CliRequest& request, DeviceEnvironment& environment) {
  Progress progress = Progress::For(environment.err, request.quiet);
  DeviceSession session(request, environment, progress);
  session.Connect();
  session.ReadOut();
  // Progress ends before the image is printed or saved; the output "-" means print.
  progress.Finish();
  const ParameterImage& image = session.State().DeviceImage;
  if (request.output == "-") {
    PrintOut(environment.out, ParameterFileText(image), &progress);
  } else {
    SaveImageFile(environment.host.Files(), request.output, image);
  }
  return exit_status::kSuccess;
}

int RunDiff(const CliRequest& request, DeviceEnvironment& environment) {
  Progress progress(ProgressMode::kMessagesOnly, environment.err);
  // FILE is loaded before the session exists, so a load that throws ends the command without
  // reaching the device. FILE is the first side of the comparison, the device the second.
  const ParameterImage file = LoadImageFile(request.file, progress);
  DeviceSession session(request, environment, progress);
  session.Connect();
  session.ReadOut();
  const std::vector<Difference> differences = Differences(file, session.State().DeviceImage);
  return PrintDiff(environment.out, request, "port", session.PortPath(), differences);
}

}  // namespace vardek
