#include "simdevice/device_model.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "host/hex_digits.hpp"

namespace vardek {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::size_t kWriteCommandSize = 7;  // "Zaa vv\r"
constexpr std::uint8_t kFloodByte = 'U';

}  // namespace

DeviceModel::DeviceModel(SimDeviceOptions options, Eeprom eeprom)
    : options_(std::move(options)), eeprom_(eeprom) {}

void DeviceModel::OnWrite(std::function<void(int index, std::uint8_t value)> callback) {
  on_write_ = std::move(callback);
}

// The device does not look at DTR: it answers whenever the port is open.
void DeviceModel::Opened(Instant /*now*/) {}

// The commands still on their way take effect; their answers would be dropped at once,
// so none is queued.
void DeviceModel::Closed(Instant now) {
  closing_ = true;
  while (!incoming_.empty()) {
    const Incoming next = incoming_.front();
    incoming_.pop_front();
    HandleCommandByte(next.at, next.byte);
  }
  closing_ = false;
  held_.clear();
  outgoing_.clear();
  outgoing_bytes_ = 0;
  output_busy_until_ = std::min(output_busy_until_, now);
}

void DeviceModel::Received(Instant now, std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) {
    // Bytes travel one after the other; each arrives once its ten bits are through.
    Instant at = std::max(now, input_busy_until_);
    if (options_.paced) at += kByteTime;
    input_busy_until_ = at;
    incoming_.push_back(Incoming{at, byte});
  }
}

bool DeviceModel::TakesInput() const {
  return incoming_.size() < kQueueLimit && outgoing_bytes_ < kQueueLimit;
}

std::optional<Instant> DeviceModel::NextEventTime() const {
  std::optional<Instant> next;
  if (!incoming_.empty()) next = incoming_.front().at;
  if (!outgoing_.empty() && (!next || outgoing_.front().at < *next)) next = outgoing_.front().at;
  if (!held_.empty() && (!next || held_.begin()->first < *next)) next = held_.begin()->first;
  return next;
}

void DeviceModel::Deliver(Instant now, DeviceOutput& output, std::size_t most) {
  // Everything due by `now` is handed over, answers queued on the way included, so the
  // next event always lies after `now` (unless `most` stopped it first).
  while (most > 0) {
    ReleaseHeld(now);
    const bool input_due = !incoming_.empty() && incoming_.front().at <= now;
    const bool output_due = !outgoing_.empty() && outgoing_.front().at <= now;
    if (!input_due && !output_due) return;
    if (input_due && (!output_due || incoming_.front().at <= outgoing_.front().at)) {
      const Incoming next = incoming_.front();
      incoming_.pop_front();
      HandleCommandByte(next.at, next.byte);
    } else {
      Outgoing& next = outgoing_.front();
      if (next.kind == Outgoing::Kind::kError) output.ReceiveError();
      output.Byte(next.byte);
      --most;
      --outgoing_bytes_;
      next.at += next.step;
      if (--next.count == 0) outgoing_.pop_front();
    }
  }
}

// A held reply due before the next byte to take in or send is queued first, so the
// line's order stays that of time.
void DeviceModel::ReleaseHeld(Instant now) {
  while (!held_.empty() && held_.begin()->first <= now) {
    const Instant due = held_.begin()->first;
    if (!incoming_.empty() && incoming_.front().at < due) return;
    if (!outgoing_.empty() && outgoing_.front().at < due) return;
    const std::string bytes = held_.begin()->second;
    held_.erase(held_.begin());
    Answer(due, Instant{0}, bytes);
  }
}

void DeviceModel::HandleCommandByte(Instant at, std::uint8_t byte) {
  received_.push_back(static_cast<char>(byte));
  if (!command_.empty()) {
    command_.push_back(static_cast<char>(byte));
    if (byte == kCarriageReturn) {
      FinishWrite(at);
      command_.clear();
    } else if (command_.size() >= kWriteCommandSize) {
      command_.clear();  // no carriage return where it belongs: not a write command
    }
    return;
  }
  switch (byte) {
    case 'X':
      ++probes_;
      Answer(at, options_.answer_delay, options_.probe_reply);
      break;
    case 'Y':
      ++read_requests_;
      if (options_.only_probe) break;
      Answer(at, options_.answer_delay, ReadoutText(),
             options_.readout_error_at >= 0
                 ? std::optional<std::size_t>(static_cast<std::size_t>(options_.readout_error_at))
                 : std::nullopt);
      break;
    case 'Z':
      command_.assign(1, 'Z');
      break;
    default:
      break;  // anything else is ignored
  }
}

// Stores the byte of a well-formed write command and acknowledges it; anything else
// that ends in a carriage return is ignored.
void DeviceModel::FinishWrite(Instant at) {
  if (options_.silent || options_.only_probe || command_.size() != kWriteCommandSize ||
      command_[3] != ' ') {
    return;
  }
  const std::string_view command = command_;
  const std::optional<int> index = HexByteValue(command.substr(1, 2));
  const std::optional<int> value = HexByteValue(command.substr(4, 2));
  if (!index || !value || static_cast<std::size_t>(*index) >= kEepromSize) return;
  if (options_.lost_writes > 0) {
    --options_.lost_writes;
    return;
  }

  const auto byte = static_cast<std::uint8_t>(*value);
  std::string reply;
  if (options_.reply_byte >= 0) reply.push_back(static_cast<char>(options_.reply_byte & 0xFF));
  reply += options_.extra_after_ack;
  const Instant due = at + options_.answer_delay + options_.ack_delay;
  if (options_.repeat_ack_after) held_.emplace(due + *options_.repeat_ack_after, reply);
  if (options_.ack_delay > Instant{0}) {
    held_.emplace(due, std::move(reply));
  } else {
    Answer(at, options_.answer_delay, std::move(reply));
  }
  if (!options_.stores_writes) return;
  eeprom_[static_cast<std::size_t>(*index)] = byte;
  ++writes_;
  if (on_write_) on_write_(*index, byte);
}

std::string DeviceModel::ReadoutText() {
  std::uint8_t checksum = 0;
  for (const std::uint8_t byte : eeprom_) checksum ^= byte;
  if (read_requests_ <= options_.wrong_checksum_tries) checksum ^= 0xFF;

  const std::string line_end = options_.line_feed_after_cr ? "\r\n" : "\r";
  const int lines = std::clamp(options_.readout_lines, 0, static_cast<int>(kEepromSize) + 1);
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const std::uint8_t value =
        i < static_cast<int>(kEepromSize) ? eeprom_[static_cast<std::size_t>(i)] : checksum;
    text += std::to_string(value) + line_end;
  }
  return text;
}

void DeviceModel::Answer(Instant at, Instant delay, const std::string& bytes,
                         std::optional<std::size_t> error_at) {
  if (options_.silent || closing_) return;
  if (bytes.empty() && options_.flood_bytes == 0) return;
  const Instant start = at + delay;
  std::size_t first = 0;
  switch (options_.line_fault) {
    case SimDeviceOptions::LineFault::kNone:
      break;
    case SimDeviceOptions::LineFault::kBreak:
      Queue(start, Outgoing::Kind::kError, 0);  // a break arrives as a NUL
      break;
    case SimDeviceOptions::LineFault::kFraming: {
      const auto faulty = static_cast<std::uint8_t>(bytes.empty() ? kFloodByte : bytes.front());
      Queue(start, Outgoing::Kind::kError, faulty);
      first = 1;
      break;
    }
  }
  for (std::size_t i = first; i < bytes.size(); ++i) {
    Queue(start, i == error_at ? Outgoing::Kind::kError : Outgoing::Kind::kByte,
          static_cast<std::uint8_t>(bytes[i]));
  }
  const std::size_t flood_first = first > bytes.size() ? 1 : 0;
  if (options_.flood_bytes > flood_first) {
    Queue(start, Outgoing::Kind::kByte, kFloodByte, options_.flood_bytes - flood_first);
  }
}

void DeviceModel::Queue(Instant start, Outgoing::Kind kind, std::uint8_t byte, std::size_t count) {
  const Instant step = options_.paced ? kByteTime : Instant{0};
  const Instant first = std::max(start, output_busy_until_) + step;
  output_busy_until_ = first + step * static_cast<Instant::rep>(count - 1);
  outgoing_.push_back(Outgoing{first, kind, byte, count, step});
  outgoing_bytes_ += count;
}

}  // namespace vardek
