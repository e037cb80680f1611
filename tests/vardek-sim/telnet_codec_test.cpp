#include "vardek-sim/telnet_codec.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vardek {
namespace {

using namespace std::string_literals;

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// What QEMU's telnet server sends when a client connects.
const std::string kQemuNegotiation = "\xFF\xFB\x01\xFF\xFB\x03\xFF\xFB\x00\xFF\xFD\x00"s;

TEST(TelnetEscape, DoublesEvery255AndNothingElse) {
  EXPECT_EQ(TelnetEscape(Bytes("\x06\xFF\x00\xFF\xFF"s
                               "Z")),
            "\x06\xFF\xFF\x00\xFF\xFF\xFF\xFF"s
            "Z");
  EXPECT_EQ(TelnetEscape(Bytes("Err.\r\n")), "Err.\r\n");
  EXPECT_EQ(TelnetEscape(Bytes("")), "");
}

TEST(TelnetEscape, KeepsADataByte255ApartFromTheBreakCommand) {
  // The data bytes 255 243 must not reach QEMU as IAC BREAK.
  EXPECT_EQ(TelnetEscape(Bytes("\xFF\xF3")), "\xFF\xFF\xF3");
  EXPECT_EQ(kTelnetBreak, "\xFF\xF3");
}

struct DecodeCase {
  const char* name;
  std::string stream;
  std::string data;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class TelnetDecoderCases : public ::testing::TestWithParam<DecodeCase> {};

// Every stream is fed whole, cut into two reads at every position, and byte by byte:
// the negotiation may arrive split.
TEST_P(TelnetDecoderCases, DecodesWhateverTheReadsAre) {
  const DecodeCase& c = GetParam();
  {
    TelnetDecoder decoder;
    EXPECT_EQ(decoder.Decode(Bytes(c.stream)), c.data);
  }
  for (std::size_t cut = 0; cut <= c.stream.size(); ++cut) {
    TelnetDecoder decoder;
    std::string data = decoder.Decode(Bytes(c.stream.substr(0, cut)));
    data += decoder.Decode(Bytes(c.stream.substr(cut)));
    EXPECT_EQ(data, c.data) << "cut at " << cut;
  }
  TelnetDecoder decoder;
  std::string data;
  for (const char byte : c.stream) data += decoder.Decode(Bytes(std::string(1, byte)));
  EXPECT_EQ(data, c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, TelnetDecoderCases,
    ::testing::Values(
        DecodeCase{"NegotiationDropped", kQemuNegotiation + "XY", "XY"},
        DecodeCase{"NegotiationAlone", kQemuNegotiation, ""},
        // QEMU sends the guest's 255 undoubled; once the data has begun it stays data.
        DecodeCase{"Undoubled255InData", kQemuNegotiation + "Z\xFF\xFB\x01\xFF\xFF",
                   "Z\xFF\xFB\x01\xFF\xFF"},
        DecodeCase{"NoNegotiation", "Z3F 06\r", "Z3F 06\r"},
        DecodeCase{"Leading255NotANegotiation",
                   "\xFF\x41\x00"s
                   "B",
                   "\xFF\x41\x00"s
                   "B"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vardek
