#include "link/ack_ledger.hpp"

#include <algorithm>
#include <chrono>
#include <string>

#include "link/serial_port.hpp"
#include "link/write_command.hpp"

namespace vardek {

namespace {

constexpr char kWriteAck = '\x06';
// The acknowledgement wait ends once more than five seconds have passed.
constexpr Instant kAckWait = std::chrono::seconds(5) + std::chrono::milliseconds(1);
// A write command's seven bytes and the acknowledgement's one, at 2400 baud.
constexpr Instant kLineTime = kLineByteTime * 8;

std::size_t Sixes(const std::string& bytes) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), kWriteAck));
}

}  // namespace

void AckLedger::Account(std::size_t sixes) {
  for (std::size_t i = 0; i < sixes; ++i) {
    if (owed_ > 0) {
      --owed_;
      last_six_ = host_.Now();
      quiet_from_ = *last_six_;
    } else if (last_index_) {
      reporter_.AcknowledgedTwice(static_cast<int>(*last_index_));
    }
  }
}

void AckLedger::TakeArrivals() {
  if (PendingFault(host_) != PortFault::kNone) {
    ClosePort(host_);
    OpenPort(host_, state_.DevicePort);
    return;
  }
  DiscardInput(state_, host_);
  Account(Sixes(state_.ReplyText));
}

void AckLedger::Settle() {
  const auto arrived = [this] {
    return WaitingCount(host_) != 0 || PendingFault(host_) != PortFault::kNone;
  };
  for (;;) {
    TakeArrivals();
    if (owed_ == 0) return;
    const Instant end = quiet_from_ + kQuietTime;
    if (host_.Now() >= end) {
      // Not waited for any longer: one that still comes would be taken for the next byte's.
      owed_ = 0;
      return;
    }
    host_.WaitUntil(end, arrived);
  }
}

AckLedger::Reply AckLedger::Await(Instant sent_at, bool sent) {
  // Just after a confirmation, what comes before this command and its acknowledgement
  // could have crossed the line is the previous answer's (unless the line is faster).
  std::optional<Instant> previous_answer_until;
  if (!fast_line_ && last_six_ && sent_at - *last_six_ < kLineTime) {
    previous_answer_until = sent_at + kLineTime;
  }
  const auto replied = [this] {
    return WaitingCount(host_) != 0 || PendingFault(host_) != PortFault::kNone;
  };
  const Instant deadline = sent_at + kAckWait;
  for (;;) {
    if (PendingFault(host_) != PortFault::kNone) {
      // A garbled reply is still this command's answer.
      if (sent) owed_ = std::max(0, owed_ - 1);
      return Reply::kWrong;
    }
    if (WaitingCount(host_) != 0) {
      const Instant at = host_.Now();
      state_.ReplyText = ReadWaiting(host_);
      const std::size_t sixes = Sixes(state_.ReplyText);
      if (previous_answer_until && at < *previous_answer_until) {
        for (std::size_t i = 0; i < sixes && previous_index_; ++i) {
          reporter_.AcknowledgedTwice(static_cast<int>(*previous_index_));
        }
        continue;
      }
      if (!sent) {
        Account(sixes);
        return Reply::kWrong;
      }
      owed_ = std::max(0, owed_ - 1);
      if (sixes == 0 || sixes != state_.ReplyText.size()) return Reply::kWrong;
      // This command's, then those its byte still owes, then duplicates.
      Account(sixes - 1);
      last_six_ = at;
      quiet_from_ = at;
      if (at < sent_at + kLineTime) fast_line_ = true;
      return Reply::kAcknowledged;
    }
    if (host_.Now() >= deadline) return Reply::kNone;
    host_.WaitUntil(deadline, replied);
  }
}

bool AckLedger::WriteConfirmed(std::size_t index) {
  previous_index_ = last_index_;
  last_index_ = index;
  for (int send = 0; send < reporter_.SendsPerByte(); ++send) {
    if (send > 0) {
      TakeArrivals();
      if (!host_.Serial().IsOpen()) break;
    }
    if (!host_.Serial().IsOpen()) OpenPort(host_, state_.DevicePort);
    const Instant sent_at = host_.Now();
    const bool sent =
        SendText(host_, WriteCommand(static_cast<int>(index), state_.WorkingImage[index]));
    if (sent) {
      ++owed_;
      quiet_from_ = sent_at;
    }
    reporter_.AckAwaited();
    if (Await(sent_at, sent) == Reply::kAcknowledged) return true;
  }
  return false;
}

}  // namespace vardek
