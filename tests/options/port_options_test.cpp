#include "options/port_options.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vardek {
namespace {

TEST(PortPathResolution, OptionThenEnvironmentThenDefault) {
  const std::map<std::string, std::string> environment = {{"VARDEK_COM1", "/env/one"},
                                                          {"VARDEK_COM2", "/env/two"}};
  const auto from = [](const std::map<std::string, std::string>& variables) {
    return [&variables](const char* name) -> const char* {
      const auto found = variables.find(name);
      return found == variables.end() ? nullptr : found->second.c_str();
    };
  };

  PortPaths paths = ResolvePortPaths(PortOptions{}, from({}));
  EXPECT_EQ(paths.com1, "/dev/ttyS0");
  EXPECT_EQ(paths.com2, "/dev/ttyS1");

  paths = ResolvePortPaths(PortOptions{}, from(environment));
  EXPECT_EQ(paths.com1, "/env/one");
  EXPECT_EQ(paths.com2, "/env/two");

  paths = ResolvePortPaths(PortOptions{{}, "/opt/two"}, from(environment));
  EXPECT_EQ(paths.com1, "/env/one");
  EXPECT_EQ(paths.com2, "/opt/two");

  const std::map<std::string, std::string> empty = {{"VARDEK_COM1", ""}};
  EXPECT_EQ(ResolvePortPaths(PortOptions{}, from(empty)).com1, "/dev/ttyS0");
}

}  // namespace
}  // namespace vardek
