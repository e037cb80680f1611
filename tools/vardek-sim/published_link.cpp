#include "vardek-sim/published_link.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "vardek-sim/tool_error.hpp"

namespace vardek {

PublishedLink::PublishedLink(std::string path, std::string target)
    : path_(std::move(path)), target_(std::move(target)) {
  struct stat existing {};
  if (lstat(path_.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
    throw ToolError(path_ + " exists and is not a symbolic link; not replaced");
  }
  const std::string temporary = path_ + ".tmp" + std::to_string(getpid());
  std::remove(temporary.c_str());
  if (symlink(target_.c_str(), temporary.c_str()) < 0) {
    throw SystemError("cannot create the link " + temporary);
  }
  if (std::rename(temporary.c_str(), path_.c_str()) < 0) {
    const ToolError error = SystemError("cannot create the link " + path_);
    std::remove(temporary.c_str());
    throw error;
  }
}

PublishedLink::~PublishedLink() {
  std::array<char, 4096> target{};
  const ssize_t length = readlink(path_.c_str(), target.data(), target.size());
  if (length >= 0 && std::string(target.data(), static_cast<std::size_t>(length)) == target_) {
    unlink(path_.c_str());
  }
}

}  // namespace vardek
