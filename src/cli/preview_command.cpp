// preview: what an image plays, as an audio file.

#include <string>

#include "cli/cli_failure.hpp"
#include "cli/command_output.hpp"
#include "cli/commands.hpp"
#include "cli/device_session.hpp"
#include "cli/image_files.hpp"
#include "host/posix/terminal_stream.hpp"
#include "tones/audio_encoding.hpp"
#include "tones/sample_render.hpp"

namespace vardek {
namespace {

// Renders and writes the preview of `image`: OUT is replaced whole (a temporary beside
// it, renamed once complete), or the file goes to `out` for "-".
int WritePreview(const CliRequest& request, const ParameterImage& image, FileSystem& files,
                 std::FILE* out) {
  const PreviewSettings& settings = request.preview;
  const AudioFormat format = *AudioFormatOfPath(settings.output);
  if (settings.output == "-" && IsTerminalStream(out)) {
    throw CliFailure(exit_status::kUsage,
                     "dati audio non scritti su un terminale: usare -o FILE o una pipe");
  }
  const std::vector<std::int16_t> samples =
      RenderSamples(PreviewSegments(TonesOfImage(image), settings.request), settings.rate_hz);
  const EncodedAudio audio = EncodeAudio(samples, settings.rate_hz, format);
  if (!audio.error.empty()) {
    throw CliFailure(exit_status::kUsage, "formato " + std::string(format.extension) +
                                              " non scritto a " + std::to_string(settings.rate_hz) +
                                              " Hz: " + audio.error);
  }
  SaveOrPrint(files, settings.output, audio.bytes, out);
  return exit_status::kSuccess;
}

}  // namespace

int RunFilePreview(const CliRequest& request, FileSystem& files) {
  Progress warnings(ProgressMode::kMessagesOnly);
  return WritePreview(request, LoadImageFile(request.file, warnings), files, stdout);
}

int RunDevicePreview(const CliRequest& request, DeviceEnvironment& environment) {
  std::string port;
  const ParameterImage image = FreshDeviceImage(request, environment, port);
  return WritePreview(request, image, environment.host.Files(), environment.out);
}

}  // namespace vardek
