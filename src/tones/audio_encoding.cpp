/*
 * Chooses a libsndfile format by a path's extension and encodes samples into a string. EncodeAudio
 * gives libsndfile the five callbacks below, which share one MemoryFile: Write grows it, Seek
 * moves its position, and on closing the header is written again over the old one. The bytes are
 * handed out only after sf_close has succeeded; a failure at an earlier step gives no bytes and
 * libsndfile's message.
 */
#include "tones/audio_encoding.hpp"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>

namespace vardek {
namespace {

// The first entry is the fallback for a path with no extension. Extensions stand in lower case
// because AudioFormatOfPath lowers the path's before comparing.
constexpr std::array<AudioFormat, 12> kFormats = {{
    {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {"w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16},
    {"rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16},
    {"au", SF_FORMAT_AU | SF_FORMAT_PCM_16},
    {"snd", SF_FORMAT_AU | SF_FORMAT_PCM_16},
    {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
    {"aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
    {"caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16},
    {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
}};

// The file being made, in memory: libsndfile seeks back to fill in the header's lengths,
// which a pipe could not take.
struct MemoryFile {
  std::string bytes;
  // May lie past the end of `bytes` after a Seek; the next Write fills the gap.
  sf_count_t position = 0;
};

MemoryFile& Of(void* data) {
  return *static_cast<MemoryFile*>(data);
}

sf_count_t Length(void* data) {
  return static_cast<sf_count_t>(Of(data).bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* data) {
  MemoryFile& file = Of(data);
  const sf_count_t base = whence == SEEK_CUR   ? file.position
                          : whence == SEEK_END ? static_cast<sf_count_t>(file.bytes.size())
                                               : 0;
  // A target before the start is refused and leaves the position as it was.
  if (base + offset < 0) return -1;
  file.position = base + offset;
  return file.position;
}

sf_count_t Read(void* to, sf_count_t count, void* data) {
  MemoryFile& file = Of(data);
  const sf_count_t size = static_cast<sf_count_t>(file.bytes.size());
  // With 100 bytes, position 90 and a count of 64, 10 are taken; a position past the end gives 0.
  const sf_count_t taken = std::clamp<sf_count_t>(size - file.position, 0, count);
  std::memcpy(to, file.bytes.data() + file.position, static_cast<std::size_t>(taken));
  file.position += taken;
  return taken;
}

sf_count_t Write(const void* from, sf_count_t count, void* data) {
  MemoryFile& file = Of(data);
  const auto end = static_cast<std::size_t>(file.position + count);
  // Grows but never shrinks: 4 bytes written at position 4 of a 1000-byte file replace bytes 4 to
  // 7 and keep the rest.
  if (file.bytes.size() < end) file.bytes.resize(end);
  std::memcpy(file.bytes.data() + file.position, from, static_cast<std::size_t>(count));
  file.position += count;
  return count;
}

sf_count_t Tell(void* data) {
  return Of(data).position;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for a negative char, hence the cast.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::span<const AudioFormat> AudioFormats() {
  return kFormats;
}

std::string AudioExtensions() {
  std::string text;
  for (const AudioFormat& format : kFormats) {
    if (!text.empty()) text += ' ';
    text += format.extension;
  }
  return text;
}

std::optional<AudioFormat> AudioFormatOfPath(std::string_view path) {
  // With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is the base. Cutting
  // the directories off keeps the dot of "out.d/take" from counting.
  const std::string_view base = path.substr(path.rfind('/') + 1);
  const std::size_t dot = base.rfind('.');
  // A name whose only dot comes first, such as ".wav", counts as having no extension.
  if (path == "-" || dot == std::string_view::npos || dot == 0) return kFormats.front();
  const std::string extension = Lower(base.substr(dot + 1));
  for (const AudioFormat& format : kFormats) {
    if (format.extension == extension) return format;
  }
  return std::nullopt;
}

EncodedAudio EncodeAudio(std::span<const std::int16_t> samples, int rate_hz,
                         const AudioFormat& format) {
  SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
  MemoryFile file;
  SF_INFO info{};
  info.samplerate = rate_hz;
  info.channels = 1;
  info.format = format.sndfile_format;
  if (sf_format_check(&info) == 0) return {{}, sf_error_number(SF_ERR_UNRECOGNISED_FORMAT)};
  // Declared after `io` and `file`, so that on an early return the handle is closed while both
  // still exist.
  std::unique_ptr<SNDFILE, decltype(&sf_close)> sound(sf_open_virtual(&io, SFM_WRITE, &info, &file),
                                                      &sf_close);
  if (!sound) return {{}, sf_strerror(nullptr)};
  const auto count = static_cast<sf_count_t>(samples.size());
  if (sf_write_short(sound.get(), samples.data(), count) != count) {
    return {{}, sf_strerror(sound.get())};
  }
  // Closing writes the header's lengths.
  if (sf_close(sound.release()) != 0) return {{}, sf_strerror(nullptr)};
  // The handle is closed by now, so no callback touches the string being moved out.
  return {std::move(file.bytes), {}};
}

}  // namespace vardek
