#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vardek {

// A file format libsndfile writes, chosen by the output's extension.
struct AudioFormat {
  std::string_view extension;  // "wav", without the dot
  int sndfile_format = 0;      // SF_FORMAT_* container | encoding (docs/tones.md)
};

// Every format the preview writes, WAV first (docs/tones.md lists them).
std::span<const AudioFormat> AudioFormats();
// The extensions, blank-separated, for messages: "wav w64 ...".
std::string AudioExtensions();

// The format of `path` by its extension, in either case; WAV for "-" (standard output)
// and for a name with no extension; nothing for an extension of no format above.
std::optional<AudioFormat> AudioFormatOfPath(std::string_view path);

// 16-bit mono samples encoded in memory as a whole file of `format` at `rate_hz`.
struct EncodedAudio {
  std::string bytes;
  // Empty on success; otherwise libsndfile's reason, in its English (a rate the format
  // does not take).
  std::string error;
};
EncodedAudio EncodeAudio(std::span<const std::int16_t> samples, int rate_hz,
                         const AudioFormat& format);

}  // namespace vardek
