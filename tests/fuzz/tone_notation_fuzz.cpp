// The tone-list parser against a regular expression of the grammar, element by element,
// and the nearest setting against what the device plays: within the fields' ranges, in
// the tone's shape, and written out again read back exactly as itself.

#include <regex>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "model/field_help.hpp"
#include "tones/tone_export.hpp"
#include "tones/tone_fit.hpp"
#include "tones/tone_notation.hpp"

namespace vardek::fuzz {
namespace {

// The M stands before both numbers or neither: "M60+M64/200" matches and "M60+64" does not. Blanks
// may only surround the element.
const std::regex kElement(R"([ \t]*!?(\d+([+*]\d+)?|M\d+([+*]M\d+)?)(/\d+)?[ \t]*)");
const std::regex kNumber(R"(\d+)");

// Whether `text` is a list the grammar takes: every piece an element with numbers within
// the limits, the separator "," or else "|".
bool GrammarTakes(const std::string& text) {
  if (text.find_first_not_of(" \t") == std::string::npos) return false;
  // One comma anywhere makes it the separator for the whole text, so "1|2,3" splits into "1|2" and
  // "3", and the first piece fails the expression.
  const char separator = text.find(',') == std::string::npos ? '|' : ',';
  std::size_t at = 0;
  while (true) {
    const std::size_t end = text.find(separator, at);
    const std::string piece = text.substr(at, end == std::string::npos ? end : end - at);
    // An empty piece does not match, so a separator at the start, at the end or doubled refuses
    // the list: "425," leaves "" as its last piece.
    if (!std::regex_match(piece, kElement)) return false;
    const bool notes = piece.find('M') != std::string::npos;
    for (auto it = std::sregex_iterator(piece.begin(), piece.end(), kNumber);
         it != std::sregex_iterator(); ++it) {
      const std::string digits = it->str();
      const std::size_t first = digits.find_first_not_of('0');
      // Leading zeros don't count towards the five digits: "000425" is measured as "425", and all
      // zeros become "0". The length is checked before std::stoi, which throws on a number too
      // long for an int.
      const std::string value = first == std::string::npos ? "0" : digits.substr(first);
      if (value.size() > 5) return false;
      // Digits right after a slash are a duration: in "M60/200" the note limit holds for 60 but
      // not for 200.
      const bool duration = it->position() > 0 && piece[it->position() - 1] == '/';
      if (notes && !duration && std::stoi(value) > kMidiNoteMax) return false;
    }
    if (end == std::string::npos) return true;
    at = end + 1;
  }
}

// The elements written back in the notation.
std::string Written(const std::vector<ToneElement>& elements) {
  std::string text;
  for (const ToneElement& element : elements) {
    if (!text.empty()) text += ',';
    if (element.once) text += '!';
    const std::string note = element.notes ? "M" : "";
    text += note + std::to_string(element.first);
    // A join of 0 marks an element with a single number; otherwise the join is itself the
    // character written, and the second number repeats the M.
    if (element.join != 0) text += element.join + note + std::to_string(element.second);
    if (element.duration_ms != 0) text += "/" + std::to_string(element.duration_ms);
  }
  return text;
}

void CheckFit(ToneKind kind, const std::vector<ToneElement>& elements) {
  const ToneFit fit = FitToneList(kind, elements);
  if (!fit.Playable()) {
    Require(fit.approximations.empty(), "a refusal with approximations");
    return;
  }
  const Tone& tone = fit.nearest;
  Require(tone.kind == kind, "the nearest setting of another tone");
  const ToneFields fields = FieldsOfTone(kind);
  // A kind with a nonzero ton2 has two on and off pairs. The size is checked first because the
  // lines below index up to cadence_ms[3].
  Require(tone.cadence_ms.size() == (fields.ton2 != 0 ? 4U : 2U), "a cadence of another shape");
  const auto within = [](int value, int field) {
    const FieldHelp help = HelpOfField(field);
    return value >= help.min && value <= help.max;
  };
  Require(within(tone.frequency_hz, fields.freq) && within(tone.cadence_ms[0], fields.ton1) &&
              within(tone.cadence_ms[1], fields.toff1),
          "a setting outside the fields' ranges");
  if (fields.ton2 != 0) {
    Require(within(tone.cadence_ms[2], fields.ton2), "ton2 outside its range");
    Require(tone.cadence_ms[3] == kDialLastPauseMs, "a dial tone without its fixed last pause");
  }
  for (const Approximation& approximation : fit.approximations) {
    Require(!approximation.cannot.empty() && !approximation.plays.empty(),
            "an approximation that does not say what it loses");
  }
  // The tone goes through its written form and is fitted afresh, so a fault in either direction
  // shows as a different tone.
  const ToneFit again = FitNotation(kind, AsteriskToneList(tone));
  Require(again.Exact() && again.nearest == tone,
          "the nearest setting does not read back as itself");
}

}  // namespace
}  // namespace vardek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vardek;
  using namespace vardek::fuzz;
  // Tone values come from the command line: a few hundred bytes are plenty.
  if (size > 512) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ToneListParse parse = ParseToneList(text);
  Require(parse.error.empty() == GrammarTakes(text), "the parser and the grammar disagree");
  Require(parse.error.empty() != parse.elements.empty(), "elements beside an error, or neither");
  if (!parse.error.empty()) return 0;
  // Written joins with commas even where the input used "|", and drops blanks and leading zeros,
  // so the elements are compared and not the texts.
  const ToneListParse again = ParseToneList(Written(parse.elements));
  Require(again.error.empty() && again.elements == parse.elements,
          "the elements written back read as other elements");
  for (const ToneKind kind : kToneKinds) CheckFit(kind, parse.elements);
  return 0;
}
