/*
 * Parses the text of a tone list into elements and converts MIDI notes to hertz. The list is cut
 * at its separator, each piece is trimmed and handed to a reader that moves left to right over it,
 * and the first bad piece ends the parse with an error and no elements. Numbers are kept as
 * written; notes are range-checked here but not converted.
 */
#include "tones/tone_notation.hpp"

#include <cmath>
#include <optional>

namespace vardek {
namespace {

// Reads the element text left to right; each step takes one part or fails.
class ElementReader {
 public:
  explicit ElementReader(std::string_view text) : text_(text) {}

  // Moves on only when the character matches, so a failed try leaves the position for the next
  // alternative.
  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool AtEnd() const { return at_ == text_.size(); }
  // Digits as a number; nothing when there is no digit. `too_big` when past the limit.
  std::optional<int> Number(bool& too_big) {
    const std::size_t start = at_;
    long value = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      // Holds the value at one past the limit, so a number of any length cannot overflow. The
      // remaining digits are still consumed, which makes a long number an error of size and not of
      // form.
      value = std::min<long>(value * 10 + (text_[at_] - '0'), kToneNumberMax + 1L);
      ++at_;
    }
    if (at_ == start) return std::nullopt;
    if (value > kToneNumberMax) too_big = true;
    return static_cast<int>(value);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// One element, or the reason it is none.
std::optional<ToneElement> ParseElement(std::string_view text, std::string& error) {
  ElementReader reader(text);
  ToneElement element;
  bool too_big = false;
  element.once = reader.Take('!');
  element.notes = reader.Take('M');
  // In a note element the second number needs its own M: "M69+M72" is read, "M69+72" is not.
  const auto part = [&]() -> std::optional<int> {
    if (element.notes && !reader.Take('M')) return std::nullopt;
    return reader.Number(too_big);
  };
  const std::optional<int> first = reader.Number(too_big);
  bool good = first.has_value();
  if (good) element.first = *first;
  if (good && reader.Take('+')) element.join = '+';
  if (good && element.join == 0 && reader.Take('*')) element.join = '*';
  if (element.join != 0) {
    const std::optional<int> second = part();
    good = second.has_value();
    if (good) element.second = *second;
  }
  if (good && reader.Take('/')) {
    const std::optional<int> duration = reader.Number(too_big);
    good = duration.has_value();
    if (good) element.duration_ms = *duration;
  }
  // Text left over is an error too, as in "425/200x". Form is checked before size and note range,
  // so those messages concern a well-formed element.
  if (!good || !reader.AtEnd()) {
    error = "elemento non valido: \"" + std::string(text) + "\" (atteso [!]FREQ[+FREQ|*FREQ][/MS])";
    return std::nullopt;
  }
  if (too_big) {
    error = "numero troppo grande in \"" + std::string(text) + "\" (al massimo " +
            std::to_string(kToneNumberMax) + ")";
    return std::nullopt;
  }
  // Without a join `second` is still 0 and passes.
  if (element.notes && (element.first > kMidiNoteMax || element.second > kMidiNoteMax)) {
    error = "nota fuori da 0-" + std::to_string(kMidiNoteMax) + " in \"" + std::string(text) + "\"";
    return std::nullopt;
  }
  return element;
}

}  // namespace

ToneListParse ParseToneList(std::string_view text) {
  ToneListParse parse;
  if (Trimmed(text).empty()) {
    parse.error = "tono vuoto";
    return parse;
  }
  const char separator = text.find(',') == std::string_view::npos ? '|' : ',';
  std::size_t at = 0;
  // Runs once more after a final separator: "425," yields an empty last piece and so an error.
  // `at` is at most the text's length, which substr accepts.
  while (true) {
    const std::size_t end = text.find(separator, at);
    const std::string_view piece =
        Trimmed(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (piece.empty()) {
      parse.elements.clear();
      parse.error = "elemento vuoto nel tono";
      return parse;
    }
    std::optional<ToneElement> element = ParseElement(piece, parse.error);
    if (!element) {
      // Drops the elements already read, so a caller cannot take a partial list for a whole one.
      parse.elements.clear();
      return parse;
    }
    parse.elements.push_back(*element);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return parse;
}

int NoteFrequencyHz(int note) {
  // Twelve notes double the frequency: note 60 is 440 * 2^(-9/12) = 261.6, rounded to 262.
  return static_cast<int>(std::lround(440.0 * std::pow(2.0, (note - 69) / 12.0)));
}

}  // namespace vardek
