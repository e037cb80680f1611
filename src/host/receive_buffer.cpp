#include "host/receive_buffer.hpp"

#include <algorithm>

namespace vardek {

void ReceiveBuffer::Reset() {
  bytes_.clear();
  receive_error_ = false;
  overflowed_ = false;
  line_gone_ = false;
}

void ReceiveBuffer::Push(std::uint8_t byte) {
  if (bytes_.size() >= kCapacity) {
    overflowed_ = true;
    return;
  }
  bytes_.push_back(byte);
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

}  // namespace vardek
