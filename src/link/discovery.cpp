#include "link/discovery.hpp"

#include <string>
#include <string_view>

#include "host/pause.hpp"
#include "link/serial_port.hpp"

namespace vardek {

namespace {

constexpr std::string_view kProbeCommand = "X";
constexpr std::string_view kProbeReply = "Err.";

// The row shown for a port that cannot be opened, with the system's cause when it gave
// one, kept to one screen row.
std::string UnavailableText(const std::string& cause) {
  std::string text = "         Periferica non disponibile";
  if (!cause.empty()) text += " (" + cause + ")";
  if (text.size() > TextScreen::kColumns) text.resize(TextScreen::kColumns);
  return text;
}

// True when the device on COM`port` answered the probe. A port that cannot be opened
// is shown as unavailable and counts as absent.
bool Probe(ProgramState& state, Host& host, int port) {
  const PortOpenResult open = OpenPort(host, port);
  if (!open.opened) {
    host.Screen().PrintLine(UnavailableText(open.cause));
    return false;
  }
  DiscardInput(state, host);
  // A probe that could not be sent gets no reply: the port counts as absent.
  SendText(host, kProbeCommand);
  Pause(host, 2);
  state.ReplyText = ReadWaiting(host);
  ClosePort(host);
  return state.ReplyText.starts_with(kProbeReply);
}

}  // namespace

void FindDevice(ProgramState& state, Host& host) {
  TextScreen& screen = host.Screen();
  screen.ClearRegion();
  state.DevicePort = 0;
  ClosePort(host);
  for (const int port : {1, 2}) {
    screen.PrintLine("Ricerca VARDEK su " + PortName(port) + ": ");
    if (Probe(state, host, port)) {
      screen.PrintLine("         VARDEK trovato");
      state.DevicePort = static_cast<std::int16_t>(port);
    }
  }
  if (state.DevicePort == 0) screen.PrintLine("          Nessuna risposta ricevuta");
  Pause(host, 2);
}

}  // namespace vardek
