#include "options/port_options.hpp"

namespace vardek {

PortPaths ResolvePortPaths(const PortOptions& options,
                           const std::function<const char*(const char*)>& environment) {
  PortPaths paths;
  const auto choose = [&environment](std::string& path, const std::optional<std::string>& option,
                                     const char* variable) {
    if (option) {
      path = *option;
    } else if (const char* value = environment(variable); value != nullptr && *value != '\0') {
      path = value;
    }
  };
  choose(paths.com1, options.com1, "VARDEK_COM1");
  choose(paths.com2, options.com2, "VARDEK_COM2");
  return paths;
}

}  // namespace vardek
