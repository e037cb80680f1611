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
constexpr std::size_t kLineCount = kChecksumIndex + 1;
constexpr std::int16_t kMaxFailedTries = 2;
constexpr int kRequestWaitSeconds = 2;
constexpr std::uint8_t kCarriageReturn = 13;

// The longest a line may take to arrive once the read-out asks for it. The device
// sends a whole read-out in under 1.5 seconds at 2400 baud, so a line this late means
// the device has stopped sending.
constexpr Instant kLineTimeout = std::chrono::seconds(2);

// What the lines of one try came to.
struct ReceivedLines {
  bool complete = true;     // every line came in time
  bool all_numbers = true;  // and each held a number
};

// The fewest bytes a line can have: its carriage return, and a digit where a line
// without a number makes the try bad.
std::size_t ShortestLine(bool need_numbers) {
  return need_numbers ? 2 : 1;
}

// Reads the 65 lines into DeviceImage. A line that did not arrive in time ends the try;
// it and the lines after it are stored as 0.
ReceivedLines ReceiveLines(ProgramState& state, Host& host, bool need_numbers) {
  ReceivedLines received;
  for (std::size_t index = 0; index < kLineCount; ++index) {
    const std::optional<std::string> line = ReadLine(
        host, host.Now() + kLineTimeout, (kLineCount - 1 - index) * ShortestLine(need_numbers));
    if (!line) {
      std::fill(state.DeviceImage.begin() + static_cast<std::ptrdiff_t>(index),
                state.DeviceImage.begin() + static_cast<std::ptrdiff_t>(kLineCount), 0);
      received.complete = false;
      return received;
    }
    const std::optional<std::int16_t> number = LineNumber(*line);
    received.all_numbers = received.all_numbers && number.has_value();
    state.DeviceImage[index] = number.value_or(0);
  }
  return received;
}

// The exclusive-or of DeviceImage indices 0 to 63, each widened with its sign.
std::int16_t ImageChecksum(const ParameterImage& image) {
  std::int32_t checksum = 0;
  for (std::size_t index = 0; index < kEepromSize; ++index) {
    checksum ^= static_cast<std::int32_t>(image[index]);
  }
  return static_cast<std::int16_t>(checksum);
}

// An incomplete read-out never passes, whatever the checksum of what came: a silent
// device would otherwise read as an EEPROM of zeros.
ReadoutResult TryResult(const ProgramState& state, const ReceivedLines& lines, bool nothing_came,
                        bool need_numbers) {
  if (nothing_came) return ReadoutResult::kNothingReceived;
  if (!lines.complete) return ReadoutResult::kChecksumWrong;
  if (need_numbers && !lines.all_numbers) return ReadoutResult::kLineWithoutNumber;
  return state.ComputedChecksum == state.DeviceImage[kChecksumIndex]
             ? ReadoutResult::kChecksumRight
             : ReadoutResult::kChecksumWrong;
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
    const std::uint64_t arrived_before = host.Serial().Received().ArrivedCount();
    // A request that could not be sent gets no lines, and the try fails.
    SendText(host, kReadCommand);
    host.Serial().Received().Expect(kLineCount * ShortestLine(reporter.LinesNeedNumbers()));
    // The answer has begun in earnest once its first line is complete.
    reporter.AwaitAnswer(kRequestWaitSeconds, [&host] {
      return host.Serial().Received().Contains(kCarriageReturn) ||
             PendingFault(host) != PortFault::kNone;
    });
    reporter.ReadoutAwaited();
    const ReceivedLines lines = ReceiveLines(state, host, reporter.LinesNeedNumbers());
    const bool nothing_came = host.Serial().Received().ArrivedCount() == arrived_before;
    ClosePort(host);
    reporter.ReadoutReceived();
    state.ComputedChecksum = ImageChecksum(state.DeviceImage);
    const ReadoutResult result = TryResult(state, lines, nothing_came, reporter.LinesNeedNumbers());
    if (result == ReadoutResult::kChecksumRight) state.ChecksumOk = -1;
    reporter.ReadoutChecked(result);
    if (result != ReadoutResult::kChecksumRight) ++state.FailedTries;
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
