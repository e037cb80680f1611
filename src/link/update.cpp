#include "link/update.hpp"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/pause.hpp"
#include "link/serial_port.hpp"
#include "link/write_command.hpp"
#include "model/image_layout.hpp"

namespace vardek {

namespace {

constexpr int kTitleRow = 20;
constexpr int kWriteRow = 21;
constexpr int kStatusRow = 22;
constexpr std::string_view kTitle = "Aggiornamento Eeprom VARDEK                                  ";
constexpr std::string_view kAwaiting = "Attesa conferma scrittura            ";
constexpr std::string_view kConfirmed = "Scrittura confermata               ";
constexpr std::string_view kUnconfirmed = "Mancata conferma                    ";
constexpr std::string_view kWriteAck = "\x06";

// The acknowledgement wait ends once more than this has passed.
constexpr double kAckTimeoutSeconds = 5.0;
// Added to the wait's deadline so that the check after it finds "more than" 5 seconds.
constexpr Instant kAckTimeoutMargin = std::chrono::milliseconds(1);

void PrintRow(Host& host, int row, std::string_view text) {
  host.Screen().Locate(row, 1);
  host.Screen().PrintLine(text);
}

void BlankRow(Host& host, int row) {
  PrintRow(host, row, std::string(TextScreen::kColumns, ' '));
}

// A number as the rows show it: a blank (a minus sign when negative), the digits and
// a blank.
std::string NumberText(int number) {
  std::string text(1, number < 0 ? '-' : ' ');
  text += std::to_string(std::abs(number));
  text += ' ';
  return text;
}

// Drops whatever arrived since the previous exchange. A port whose receive buffer holds
// a fault is opened afresh instead, which empties it: a fault costs only the byte in
// hand, and a port that no longer opens leaves the rest unconfirmed.
void DropInput(ProgramState& state, Host& host) {
  if (PendingFault(host) == PortFault::kNone) {
    DiscardInput(state, host);
    return;
  }
  ClosePort(host);
  OpenPort(host, state.DevicePort);
}

// Waits up to five seconds for the reply and takes it at the first check that finds
// bytes. True when it is the acknowledgement alone; a fault of the port is no reply.
bool Acknowledged(ProgramState& state, Host& host) {
  state.ReplyText.clear();
  const double wait_start = ClockSeconds(host);
  const auto replied = [&] {
    return WaitingCount(host) != 0 || PendingFault(host) != PortFault::kNone;
  };
  for (;;) {
    if (PendingFault(host) != PortFault::kNone) return false;
    if (WaitingCount(host) != 0) {
      state.ReplyText = ReadWaiting(host);
      return state.ReplyText == kWriteAck;
    }
    const double elapsed = ClockSeconds(host) - wait_start;
    if (elapsed > kAckTimeoutSeconds) return false;
    const auto remaining = std::chrono::duration_cast<Instant>(
        std::chrono::duration<double>(kAckTimeoutSeconds - elapsed));
    host.WaitUntil(host.Now() + remaining + kAckTimeoutMargin, replied);
  }
}

// Sends the write command for `index` and waits for its acknowledgement. A port that
// does not open or a write that fails leaves the byte unconfirmed after the usual wait.
bool WriteConfirmed(ProgramState& state, Host& host, std::size_t index) {
  if (!host.Serial().IsOpen()) OpenPort(host, state.DevicePort);
  const bool sent =
      SendText(host, WriteCommand(static_cast<int>(index), state.WorkingImage[index]));
  PrintRow(host, kStatusRow, kAwaiting);
  const bool acknowledged = Acknowledged(state, host);
  return sent && acknowledged;
}

}  // namespace

// The update runs after the form has been left, with the edits only in memory: no
// device fault ends the program, each counts as a missing acknowledgement.
void UpdateDevice(ProgramState& state, Host& host) {
  if (state.DevicePort == 0) return;
  TextScreen& screen = host.Screen();
  // The rows are drawn in 7 on 0 even when the update runs while the closing screen is
  // still being drawn in other colours, which are restored at the end.
  const int foreground = screen.Foreground();
  const int background = screen.Background();
  screen.SetColor(7, 0);

  ClosePort(host);
  PrintRow(host, kTitleRow, kTitle);
  // A port that does not open now is tried again for each byte to write.
  OpenPort(host, state.DevicePort);
  for (std::size_t index = 0; index < kEepromSize; ++index) {
    DropInput(state, host);
    BlankRow(host, kWriteRow);
    BlankRow(host, kStatusRow);
    const std::int16_t value = state.WorkingImage[index];
    if (value == state.DeviceImage[index]) continue;
    PrintRow(host, kWriteRow,
             "Aggiorna ind." + NumberText(static_cast<int>(index)) + "  dato" + NumberText(value) +
                 "   ");
    if (WriteConfirmed(state, host, index)) {
      PrintRow(host, kStatusRow, kConfirmed);
    } else {
      PrintRow(host, kStatusRow, kUnconfirmed);
      Pause(host, 2);
    }
  }
  BlankRow(host, kTitleRow);
  screen.SetColor(foreground, background);
}

}  // namespace vardek
