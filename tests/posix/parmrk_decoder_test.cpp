#include "host/posix/parmrk_decoder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vardek {
namespace {

struct MarkCase {
  const char* name;
  std::string marked;  // as the line discipline hands it over
  std::string data;    // what the program must see
  bool receive_error;
};

const std::vector<MarkCase> kCases = {
    {"plain bytes pass", std::string("Err.\r\n\x1a", 7), std::string("Err.\r\n\x1a", 7), false},
    {"a NUL is data", std::string("A\0B", 3), std::string("A\0B", 3), false},
    {"doubled 0xFF is one 0xFF",
     "A\xff\xff"
     "B",
     "A\xff"
     "B",
     false},
    {"two 0xFF in a row", "\xff\xff\xff\xff", "\xff\xff", false},
    {"break",
     std::string("A\xff\0\0"
                 "B",
                 5),
     "AB", true},
    {"framing error drops the byte",
     std::string("A\xff\0Q"
                 "B",
                 5),
     "AB", true},
    {"framing error on a 0xFF byte",
     std::string("\xff\0\xff"
                 "Z",
                 4),
     "Z", true},
    {"0xFF before a break", std::string("\xff\xff\xff\0\0", 5), "\xff", true},
    {"break then 0xFF", std::string("\xff\0\0\xff\xff", 5), "\xff", true},
    {"a mark not yet finished", "A\xff", "A", false},
};

std::span<const std::uint8_t> Bytes(const std::string& text, std::size_t from, std::size_t to) {
  return std::span(reinterpret_cast<const std::uint8_t*>(text.data()) + from, to - from);
}

// Every case, cut into two reads at every position, then fed one byte per read.
TEST(ParmrkDecoderTest, DecodesEveryMarkWhereverTheReadsSplitIt) {
  for (const MarkCase& c : kCases) {
    for (std::size_t cut = 0; cut <= c.marked.size(); ++cut) {
      ParmrkDecoder decoder;
      ReceiveBuffer line;
      decoder.Feed(Bytes(c.marked, 0, cut), line);
      decoder.Feed(Bytes(c.marked, cut, c.marked.size()), line);
      EXPECT_EQ(line.TakeAll(), c.data) << c.name << ", cut at " << cut;
      EXPECT_EQ(line.ReceiveError(), c.receive_error) << c.name << ", cut at " << cut;
    }
    ParmrkDecoder decoder;
    ReceiveBuffer line;
    for (std::size_t i = 0; i < c.marked.size(); ++i) decoder.Feed(Bytes(c.marked, i, i + 1), line);
    EXPECT_EQ(line.TakeAll(), c.data) << c.name << ", byte by byte";
    EXPECT_EQ(line.ReceiveError(), c.receive_error) << c.name << ", byte by byte";
  }
}

TEST(ParmrkDecoderTest, ResetForgetsAMarkBegunBeforeTheOpen) {
  ParmrkDecoder decoder;
  ReceiveBuffer line;
  decoder.Feed(Bytes(std::string("\xff\0", 2), 0, 2), line);
  decoder.Reset();
  decoder.Feed(Bytes("AB", 0, 2), line);
  EXPECT_EQ(line.TakeAll(), "AB");
  EXPECT_FALSE(line.ReceiveError());
}

}  // namespace
}  // namespace vardek
