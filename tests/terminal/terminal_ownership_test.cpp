// The terminal host and its serial line own the terminal and a port: never copied or
// moved, and nothing derives from them. Checked at compile time.

#include <type_traits>

#include "host/terminal/posix_serial_line.hpp"
#include "host/terminal/terminal_host.hpp"

namespace vardek {
namespace {

template <typename T>
constexpr bool kNeitherCopiedNorMoved =
    !std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T> &&
    !std::is_move_constructible_v<T> && !std::is_move_assignable_v<T>;

static_assert(kNeitherCopiedNorMoved<TerminalHost> && std::is_final_v<TerminalHost>);
static_assert(kNeitherCopiedNorMoved<PosixSerialLine> && std::is_final_v<PosixSerialLine>);

}  // namespace
}  // namespace vardek
