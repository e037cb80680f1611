#pragma once

#include <cstddef>
#include <string_view>

namespace vardek {

// Bytes read front to back, one at a time: the parameter file as it streams in, or a
// field text. Peek gives the next byte (0 to 255) without taking it, -1 at the end.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int Peek() = 0;
  virtual void Advance() = 0;
  bool AtEnd() { return Peek() < 0; }
};

class TextSource : public ByteSource {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}
  int Peek() override { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1; }
  void Advance() override {
    if (pos_ < text_.size()) ++pos_;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace vardek
