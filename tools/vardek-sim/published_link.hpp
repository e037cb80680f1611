#pragma once

#include <string>

namespace vardek {

// The symbolic link through which the program finds the slave. Created atomically (an
// old symbolic link at the path is replaced, any other file is refused) and removed
// again at the end, unless it no longer points to this simulator's slave.
class PublishedLink {
 public:
  // Throws ToolError.
  PublishedLink(std::string path, std::string target);
  ~PublishedLink();
  PublishedLink(const PublishedLink&) = delete;
  PublishedLink& operator=(const PublishedLink&) = delete;

 private:
  std::string path_;
  std::string target_;
};

}  // namespace vardek
