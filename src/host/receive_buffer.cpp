#include "host/receive_buffer.hpp"

#include <algorithm>

namespace vardek {

void ReceiveBuffer::Reset() {
  EndBurst();
  bytes_.clear();
  receive_error_ = false;
  overflowed_ = false;
  line_gone_ = false;
  arrived_ = 0;
  expected_ = 0;
  expected_from_ = 0;
}

void ReceiveBuffer::Push(std::uint8_t byte) {
  ++arrived_;
  if (tap_ != nullptr) burst_.push_back(byte);
  if (bytes_.size() >= kCapacity) {
    overflowed_ = true;
    return;
  }
  bytes_.push_back(byte);
}

void ReceiveBuffer::MarkReceiveError() {
  receive_error_ = true;
  if (tap_ == nullptr) return;
  // The error is shown where it came, after the bytes before it.
  EndBurst();
  tap_->ReceiveError();
}

bool ReceiveBuffer::Contains(std::uint8_t byte) const {
  return std::find(bytes_.begin(), bytes_.end(), byte) != bytes_.end();
}

std::string ReceiveBuffer::TakeAll() {
  std::string text(bytes_.begin(), bytes_.end());
  bytes_.clear();
  return text;
}

std::uint8_t ReceiveBuffer::TakeOne() {
  const std::uint8_t byte = bytes_.front();
  bytes_.pop_front();
  return byte;
}

std::size_t ReceiveBuffer::StillExpected() const {
  const std::uint64_t come = arrived_ - expected_from_;
  return come >= expected_ ? 0 : expected_ - static_cast<std::size_t>(come);
}

void ReceiveBuffer::SetTap(LineTap* tap) {
  EndBurst();
  tap_ = tap;
}

void ReceiveBuffer::EndBurst() {
  if (tap_ != nullptr && !burst_.empty()) tap_->Received(burst_);
  burst_.clear();
}

}  // namespace vardek
