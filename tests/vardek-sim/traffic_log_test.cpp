#include "vardek-sim/traffic_log.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/temp_folder.hpp"

namespace vardek {
namespace {

using TrafficLogTest = InTempFolder;

// A line of bytes: the count, each byte as two capital hex digits, and the text with the
// unprintable ones escaped, after the seconds since the start.
TEST_F(TrafficLogTest, WritesEachByteInHexAndTheTextEscaped) {
  {
    TrafficLog log(std::string("traffic.log"), TrafficLog::Clock::now());
    const std::vector<std::uint8_t> bytes = {'X', '\r', '\n', '\t', '\\', 0x01, 0x7F, 0xFF};
    log.Bytes("rx", bytes);
  }
  const std::string line = ReadFile("traffic.log");
  const std::size_t event = line.find(' ', line.find_first_not_of(' '));
  ASSERT_NE(event, std::string::npos) << line;
  EXPECT_EQ(line.substr(event + 1),
            "rx 8: 58 0D 0A 09 5C 01 7F FF | X\\r\\n\\t\\\\\\x01\\x7F\\xFF\n");
}

}  // namespace
}  // namespace vardek
