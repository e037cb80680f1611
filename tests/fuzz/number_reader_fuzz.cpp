// The number reader against the C library's strtof on the reader's own grammar: the same
// value to the bit, the same bytes consumed; and the field reading and byte reduction
// built on it against the same reference.

#include <cmath>
#include <cstring>
#include <limits>

#include "decimal_grammar.hpp"
#include "fuzz_support.hpp"
#include "model/number_reader.hpp"

namespace vardek::fuzz {
namespace {

// A text source that counts the bytes taken from it.
class CountingSource : public ByteSource {
 public:
  explicit CountingSource(std::string_view text) : text_(text) {}
  int Peek() override {
    return taken_ < text_.size() ? static_cast<unsigned char>(text_[taken_]) : -1;
  }
  void Advance() override {
    Require(taken_ < text_.size(), "Advance past the end of the source");
    ++taken_;
  }
  std::size_t Taken() const { return taken_; }

 private:
  std::string_view text_;
  std::size_t taken_ = 0;
};

bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Rounded half to even, then clamped to the 16-bit range.
std::int16_t ReferenceFieldNumber(float value) {
  const float rounded = std::nearbyint(value);
  if (rounded >= 32767.0f) return std::numeric_limits<std::int16_t>::max();
  if (rounded <= -32768.0f) return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(rounded);
}

}  // namespace
}  // namespace vardek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardek;
  using namespace vardek::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const DecimalMatch match = MatchDecimal(text, true);
  CountingSource source(text);
  const std::optional<float> scanned = ScanNumber(source);
  Require(source.Taken() == match.taken, "ScanNumber took other bytes than its grammar");
  Require(scanned.has_value() == !match.number.empty(),
          "ScanNumber found a number or none wrongly");
  if (scanned) {
    Require(SameBits(*scanned, ReferenceValue(match)), "ScanNumber differs from strtof");
    Require(ReduceToByte(*scanned) == ReferenceByte(*scanned), "ReduceToByte is wrong");
  }

  std::string_view field = text;
  field.remove_prefix(std::min(field.find_first_not_of(' '), field.size()));
  Require(ReadFieldNumber(text) == ReferenceFieldNumber(ReferenceValue(MatchDecimal(field, true))),
          "ReadFieldNumber differs from strtof");
  return 0;
}
