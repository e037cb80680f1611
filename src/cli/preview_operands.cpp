#include "cli/preview_operands.hpp"

#include <algorithm>

#include "tones/audio_encoding.hpp"

namespace vardek {

std::optional<std::string> ReadPreviewOperands(CliRequest& request,
                                               const ProgramArguments& arguments) {
  const auto& operands = arguments.operands;
  if (!operands.empty()) request.file = operands.front();
  if (operands.size() > 1) return "argomento non previsto: " + operands[1];
  if (ReadsDevice(request) && !operands.empty()) {
    return std::string("FILE e le opzioni della porta non vanno insieme");
  }
  PreviewSettings& settings = request.preview;
  if (std::ranges::find(arguments.given, kOptionOutput) == arguments.given.end()) {
    return std::string("manca -o AUDIO (\"-\": standard output)");
  }
  settings.output = request.output;
  if (!AudioFormatOfPath(settings.output)) {
    return "formato audio sconosciuto per " + settings.output +
           " (estensioni: " + AudioExtensions() + ")";
  }
  if (request.tone) {
    const std::optional<PreviewPart> part = PreviewPartOfName(*request.tone);
    if (!part) {
      return "tono sconosciuto dopo --tone: " + *request.tone +
             " (dial, ring, busy, congestion, dtmf1, dtmf2)";
    }
    settings.request.part = *part;
  }
  const bool string_part =
      settings.request.part == PreviewPart::kDtmf1 || settings.request.part == PreviewPart::kDtmf2;
  if (request.seconds_ms && string_part) {
    return std::string(
        "--seconds non vale per una stringa DTMF: la sua durata e' quella delle cifre");
  }
  settings.request.tone_ms = request.seconds_ms;
  if (request.rate_hz) settings.rate_hz = *request.rate_hz;
  if (request.digit_on_ms && request.digit_off_ms) {
    settings.request.digits = DigitTiming{*request.digit_on_ms, *request.digit_off_ms};
  }
  return std::nullopt;
}

}  // namespace vardek
