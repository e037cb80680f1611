#include "options/port_options.hpp"

namespace vardek {

PortPaths ResolvePortPaths(const PortOptions& options,
                           const std::function<const char*(const char*)>& environment) {
  PortPaths paths;
  for (const ComPort& com : kComPorts) {
    const std::string variable(com.variable);
    if (const std::optional<std::string>& given = options.*com.given) {
      paths.*com.path = *given;
    } else if (const char* value = environment(variable.c_str());
               value != nullptr && *value != '\0') {
      paths.*com.path = value;
    }
  }
  return paths;
}

}  // namespace vardek
