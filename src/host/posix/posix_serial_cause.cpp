#include "host/posix/posix_serial_cause.hpp"

#include <cerrno>
#include <cstring>
#include <cwchar>

#include "host/cp437.hpp"

namespace vardek {
namespace {

// The system's message in the user's language, kept to plain ASCII: the cause goes both
// onto the code page 437 screen and into the report on standard error.
std::string SystemMessage(int error) {
  const std::string message = std::strerror(error);
  std::string plain;
  std::mbstate_t state{};
  const char* next = message.data();
  const char* const end = message.data() + message.size();
  while (next < end) {
    wchar_t character = 0;
    const std::size_t length =
        std::mbrtowc(&character, next, static_cast<std::size_t>(end - next), &state);
    if (length == 0 || length > static_cast<std::size_t>(end - next)) {
      plain.push_back('?');
      state = std::mbstate_t{};
      ++next;
      continue;
    }
    const std::optional<std::uint8_t> code = UnicodeToCp437(static_cast<char32_t>(character));
    plain.push_back(code ? Cp437ToAscii(*code) : '?');
    next += length;
  }
  return plain;
}

}  // namespace

std::string OpenFailureCause(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
      return kCauseMissing;
    case EACCES:
    case EPERM:
      return kCauseNoPermission;
    case EBUSY:
    case EWOULDBLOCK:
      return kCauseInUse;
    case ENOTTY:
      return kCauseNotSerial;
    default:
      return "errore di sistema: " + SystemMessage(error);
  }
}

}  // namespace vardek
