// The host and its serial lines stand for the one machine and its ports, and the
// simulated host's line keeps a pointer to its host's clock: a copy or a move that
// outlived the original would use it after it was gone. Nothing derives from the real
// host, its line or the simulated line. Checked at compile time (the headers alone).

#include <type_traits>

#include "host/curses/terminal_host.hpp"
#include "host/host.hpp"
#include "host/posix/posix_serial_line.hpp"
#include "host/serial_line.hpp"
#include "host/sim/sim_host.hpp"
#include "host/sim/sim_serial_line.hpp"

namespace vardek {
namespace {

template <typename T>
constexpr bool kNeitherCopiedNorMoved =
    !std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T> &&
    !std::is_move_constructible_v<T> && !std::is_move_assignable_v<T>;

static_assert(kNeitherCopiedNorMoved<Host>);
static_assert(kNeitherCopiedNorMoved<SerialLine>);
static_assert(kNeitherCopiedNorMoved<SimHost>);
static_assert(kNeitherCopiedNorMoved<SimSerialLine> && std::is_final_v<SimSerialLine>);
static_assert(kNeitherCopiedNorMoved<TerminalHost> && std::is_final_v<TerminalHost>);
static_assert(kNeitherCopiedNorMoved<PosixSerialLine> && std::is_final_v<PosixSerialLine>);

}  // namespace
}  // namespace vardek
