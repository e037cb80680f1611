#include "link/readout.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "host/fatal_error.hpp"
#include "link/line_value.hpp"
#include "link/serial_port.hpp"
#include "model/image_layout.hpp"

namespace vardek {

namespace {

constexpr std::string_view kReadCommand = "Y";
constexpr std::size_t kChecksumIndex = kEepromSize;
constexpr std::int16_t kMaxFailedTries = 2;
constexpr int kRequestWaitSeconds = 2;
constexpr std::uint8_t kCarriageReturn = 13;

// The longest a line may take to arrive once the read-out asks for it. The device
// sends a whole read-out in under 1.5 seconds at 2400 baud, so a line this late means
// the device has stopped sending.
constexpr Instant kLineTimeout = std::chrono::seconds(2);

// Reads the 65 lines into DeviceImage. False when a line did not arrive in time; it
// and the lines after it are stored as 0.
bool ReceiveLines(ProgramState& state, Host& host) {
  for (std::size_t index = 0; index <= kChecksumIndex; ++index) {
    const std::optional<std::string> line = ReadLine(host, host.Now() + kLineTimeout);
    if (!line) {
      std::fill(state.DeviceImage.begin() + static_cast<std::ptrdiff_t>(index),
                state.DeviceImage.begin() + static_cast<std::ptrdiff_t>(kChecksumIndex + 1), 0);
      return false;
    }
    state.DeviceImage[index] = LineValue(*line);
  }
  return true;
}

// The exclusive-or of DeviceImage indices 0 to 63, each widened with its sign.
std::int16_t ImageChecksum(const ParameterImage& image) {
  std::int32_t checksum = 0;
  for (std::size_t index = 0; index < kEepromSize; ++index) {
    checksum ^= static_cast<std::int32_t>(image[index]);
  }
  return static_cast<std::int16_t>(checksum);
}

}  // namespace

void ReadDeviceImage(ProgramState& state, Host& host, LinkReporter& reporter) {
  ClosePort(host);
  state.ChecksumOk = 0;
  state.FailedTries = 0;
  do {
    if (state.DevicePort == 0) return;
    reporter.ReadoutRequested();
    const PortOpenResult open = OpenPort(host, state.DevicePort);
    if (!open.opened) {
      throw FatalError("Periferica non disponibile", PortName(state.DevicePort), open.cause);
    }
    DiscardInput(state, host);
    // A request that could not be sent gets no lines, and the try fails.
    SendText(host, kReadCommand);
    // The answer has begun in earnest once its first line is complete.
    reporter.AwaitAnswer(kRequestWaitSeconds, [&host] {
      return host.Serial().Received().Contains(kCarriageReturn) ||
             PendingFault(host) != PortFault::kNone;
    });
    reporter.ReadoutAwaited();
    const bool complete = ReceiveLines(state, host);
    ClosePort(host);
    reporter.ReadoutReceived();
    state.ComputedChecksum = ImageChecksum(state.DeviceImage);
    // An incomplete read-out never passes, whatever the checksum of what came: a
    // silent device would otherwise read as an EEPROM of zeros.
    if (complete && state.ComputedChecksum == state.DeviceImage[kChecksumIndex]) {
      state.ChecksumOk = -1;
      reporter.ReadoutChecked(true);
    } else {
      reporter.ReadoutChecked(false);
      ++state.FailedTries;
    }
  } while (state.ChecksumOk != -1 && state.FailedTries <= kMaxFailedTries);
  reporter.ReadoutEnds();
}

void CompareImages(ProgramState& state) {
  state.ImagesEqual = -1;
  for (std::size_t index = 0; index < kEepromSize; ++index) {
    if (state.WorkingImage[index] != state.DeviceImage[index]) state.ImagesEqual = 0;
  }
}

}  // namespace vardek
