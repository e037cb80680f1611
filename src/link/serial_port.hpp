#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// The device link's operations on the one serial port open at a time. The line
// settings (2400 baud, 8 data bits, no parity, 1 stop bit, DTR on, RTS off) are those
// of the host's serial line; reception runs in the background during the host's waits.

// What a read of the open port's receive buffer has to report.
enum class PortFault { kNone, kReceiveError, kOverflow, kLineGone };

// "COM1" or "COM2".
std::string PortName(int port);

// Opens COM`port` with both buffers empty and DTR on. The result tells whether the port
// opened and, if not, why.
PortOpenResult OpenPort(Host& host, int port);
// Lets the queued output leave, drops DTR and releases the port; received bytes still
// waiting are dropped. Nothing happens when no port is open.
void ClosePort(Host& host);
// Queues the bytes unchanged, with nothing after them. False when no port is open or
// the write failed.
bool SendText(Host& host, std::string_view text);
// The number of received bytes waiting. Never waits and never reports a fault.
std::size_t WaitingCount(Host& host);

// The fault the next read of the open port reports: a device gone away at once, a
// receive error or an overflow as soon as bytes wait to be taken.
PortFault PendingFault(Host& host);

// Takes exactly the bytes waiting now, in arrival order; the empty text when none
// waits or no port is open. Never waits. A pending fault ends the program.
std::string ReadWaiting(Host& host);
// Collects received bytes up to the next carriage return, which ends the line and is
// not part of it; NUL bytes are dropped, line feeds kept. Waits for bytes until
// `deadline` and gives nothing when no carriage return has come by then. A pending
// fault ends the program. At least `following_bytes` more bytes of the same answer come
// after the line, which a host may let arrive along with it.
std::optional<std::string> ReadLine(Host& host, Instant deadline, std::size_t following_bytes = 0);
// ReplyText = ReadWaiting: whatever has been received so far is dropped.
void DiscardInput(ProgramState& state, Host& host);

}  // namespace vardek
