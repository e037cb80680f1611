/*
 * Runs FolderOf over a table of paths and prints the one that fails; a bare name gives "." and the
 * root gives itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/file_system.hpp"

namespace vardek {
namespace {

TEST(FolderOf, IsTheFolderWithoutItsSlash) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a/b", "a"}, {"b", "."}, {"/b", "/"}, {"/a/b/c", "/a/b"}, {"./DEK.VAR", "."}, {"/", "/"},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOf(path), folder) << path;
}

}  // namespace
}  // namespace vardek
