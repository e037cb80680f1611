#include "tones/audio_encoding.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vardek {
namespace {

std::uint32_t Little32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

std::uint16_t Little16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The default file is a canonical WAV: RIFF, a PCM fmt chunk of one 16-bit channel at the
// rate, and a data chunk of the samples, little-endian, with both lengths filled in
// (which needs a seek back, so it is made in memory whatever OUT is).
TEST(AudioEncodingTest, WavIsPcm16MonoAtTheRateWithItsLengths) {
  const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32767};
  const EncodedAudio wav = EncodeAudio(samples, 8000, *AudioFormatOfPath("out.wav"));
  ASSERT_EQ(wav.error, "");
  const std::string& bytes = wav.bytes;
  ASSERT_GE(bytes.size(), 44U + 10U);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(Little32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Little16(bytes, 20), 1) << "PCM";
  EXPECT_EQ(Little16(bytes, 22), 1) << "mono";
  EXPECT_EQ(Little32(bytes, 24), 8000U);
  EXPECT_EQ(Little16(bytes, 34), 16) << "bits";
  const std::size_t data = bytes.find("data");
  ASSERT_NE(data, std::string::npos);
  EXPECT_EQ(Little32(bytes, data + 4), 10U);
  EXPECT_EQ(bytes.size(), data + 8 + 10);
  EXPECT_EQ(static_cast<std::int16_t>(Little16(bytes, data + 8 + 6)), 32767);
  EXPECT_EQ(static_cast<std::int16_t>(Little16(bytes, data + 8 + 8)), -32767);
}

struct FormatCase {
  std::string path;
  std::string magic;  // how the file starts
};

TEST(AudioEncodingTest, EachExtensionMakesItsFormat) {
  const std::vector<FormatCase> cases = {
      {"a.wav", "RIFF"},  {"a.WAV", "RIFF"},  {"a.w64", "riff"},  {"a.rf64", "RF64"},
      {"a.au", ".snd"},   {"a.snd", ".snd"},  {"a.aiff", "FORM"}, {"a.aif", "FORM"},
      {"a.caf", "caff"},  {"a.flac", "fLaC"}, {"a.ogg", "OggS"},  {"a.oga", "OggS"},
      {"a.opus", "OggS"}, {"-", "RIFF"},      {"noext", "RIFF"},  {"dir.d/noext", "RIFF"},
      {".hidden", "RIFF"}};
  const std::vector<std::int16_t> samples(8000, 100);
  for (const FormatCase& format_case : cases) {
    SCOPED_TRACE(format_case.path);
    const std::optional<AudioFormat> format = AudioFormatOfPath(format_case.path);
    ASSERT_TRUE(format.has_value());
    const EncodedAudio audio = EncodeAudio(samples, 48000, *format);
    ASSERT_EQ(audio.error, "");
    EXPECT_EQ(audio.bytes.substr(0, 4), format_case.magic);
  }
  EXPECT_EQ(AudioFormats().size(), 12U) << "docs/tones.md lists every format";
}

TEST(AudioEncodingTest, UnknownExtensionHasNoFormat) {
  EXPECT_FALSE(AudioFormatOfPath("out.mp3").has_value());
  EXPECT_FALSE(AudioFormatOfPath("out.").has_value());
  EXPECT_EQ(AudioExtensions(), "wav w64 rf64 au snd aiff aif caf flac ogg oga opus");
}

// Opus takes only its own rates: the refusal is a reason, not a broken file.
TEST(AudioEncodingTest, RateTheFormatCannotTakeIsRefusedWithAReason) {
  const std::vector<std::int16_t> samples(800, 0);
  const EncodedAudio opus = EncodeAudio(samples, 44100, *AudioFormatOfPath("a.opus"));
  EXPECT_TRUE(opus.bytes.empty());
  EXPECT_NE(opus.error, "");
}

}  // namespace
}  // namespace vardek
