#include "vardek-sim/tool_error.hpp"

#include <cerrno>
#include <cstring>
#include <string>

namespace vardek {

ToolError SystemError(const std::string& what) {
  return ToolError(what + ": " + std::strerror(errno));
}

}  // namespace vardek
