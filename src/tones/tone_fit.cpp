/*
 * Reduces a parsed tone list to a setting the device has fields for, and records in words what is
 * lost on the way. Elements that play once are dropped, the others become ON or silent segments,
 * and these are merged into one alternating period. That period is shaped to one pair, or two for
 * the dial tone, and clamped to the field ranges. A list with an endless or steady tone skips the
 * shaping and takes the longest ON and shortest pauses. Lists that cannot be approximated end in a
 * refusal.
 */
#include "tones/tone_fit.hpp"

#include <algorithm>
#include <utility>

#include "model/field_help.hpp"

namespace vardek {
namespace {

// One stretch of a tone list as the device could hear it: a frequency or silence.
struct Segment {
  bool on = false;
  int hz = 0;
  long long ms = 0;  // 0: without end
};

// Builds the result in `fit_` step by step. Refuse and Done move it out, so one Fitter serves a
// single call of Fit.
class Fitter {
 public:
  explicit Fitter(ToneKind kind) { fit_.nearest.kind = kind; }

  ToneFit Fit(const std::vector<ToneElement>& elements);

 private:
  void Approximate(std::string cannot, std::string plays) {
    Approximation approximation{std::move(cannot), std::move(plays)};
    auto& list = fit_.approximations;
    // Equal entries are kept once: a list that uses 350+440 in three elements reports the loss a
    // single time.
    if (std::find(list.begin(), list.end(), approximation) == list.end())
      list.push_back(std::move(approximation));
  }
  ToneFit Refuse(std::string reason) {
    fit_.refusal = std::move(reason);
    // A refusal stands alone: losses noted before it describe a setting that is not offered.
    fit_.approximations.clear();
    return std::move(fit_);
  }
  ToneKind Kind() const { return fit_.nearest.kind; }
  bool Dial() const { return Kind() == ToneKind::kDial; }
  std::vector<Segment> Segments(const std::vector<ToneElement>& repeated);
  int Frequency(const ToneElement& element);
  void Continuous(int hz, bool after_cadence);
  std::vector<long long> Cadence(std::vector<Segment> segments);
  void Shape(const std::vector<long long>& cadence);
  void KeepInRanges();
  ToneFit Done() { return std::move(fit_); }

  // The constructor sets `nearest.kind`, and the choice of fields, ranges and shape reads it from
  // here, so it must stay unchanged until the end.
  ToneFit fit_;
  // The nearest setting's period before it is kept in the fields' ranges.
  std::vector<long long> cadence_;
};

std::string Hz(long long hz) {
  return std::to_string(hz) + " Hz";
}

// "on 2000 off 10 on 2000 off 1000"
std::string CadenceWords(const std::vector<long long>& cadence) {
  std::string text;
  for (std::size_t i = 0; i < cadence.size(); ++i) {
    if (i != 0) text += ' ';
    text += i % 2 == 0 ? "on " : "off ";
    text += std::to_string(cadence[i]);
  }
  return text;
}

// Reduces an element to one frequency in hertz, where 0 means silence. Notes are converted first,
// so the choices below compare hertz in both cases.
int Fitter::Frequency(const ToneElement& element) {
  const auto hz = [&element](int number) {
    return element.notes ? NoteFrequencyHz(number) : number;
  };
  const int first = hz(element.first);
  const int second = hz(element.second);
  if (element.notes) {
    // Appended piece by piece: GCC 12 at -O3 takes "M" + to_string(...) for an overlap.
    std::string note(1, 'M');
    note += std::to_string(element.first);
    if (element.join != 0) {
      note += element.join;
      note += 'M';
      note += std::to_string(element.second);
    }
    Approximate("note MIDI (" + note + ")", Hz(first) +
                                                (element.join != 0 ? " e " + Hz(second) : "") +
                                                " (le note arrotondate all'hertz)");
  }
  const auto written = [&] {
    return std::to_string(first) + element.join + std::to_string(second);
  };
  if (element.join == '+') {
    // A sine of 0 Hz is silence: with it the sum is the other component.
    if (first == 0 || second == 0) return std::max(first, second);
    // The lower component, unless only the higher is in the frequency field's range: Japan's
    // 400+15 ring is a 400 Hz tone beating at 15 Hz, not a 15 Hz one.
    const FieldHelp range = HelpOfField(FieldsOfTone(Kind()).freq);
    const auto in_range = [&range](int value) { return value >= range.min && value <= range.max; };
    const int low = std::min(first, second);
    const int high = std::max(first, second);
    // When neither component is in range the lower one is kept, and KeepInRanges clamps it later.
    const bool keep_low = in_range(low) || !in_range(high);
    const int kept = keep_low ? low : high;
    Approximate("due frequenze insieme (" + written() + ")",
                "solo " + Hz(kept) + " (si perde " + Hz(keep_low ? high : low) + ")");
    return kept;
  }
  // The first number is the carrier. With either number at 0 there is no modulation to lose, so
  // nothing is reported and the first is returned as it stands.
  if (element.join == '*' && first != 0 && second != 0) {
    Approximate(
        "una modulazione (" + written() + ")",
        "la sola portante di " + Hz(first) + " (si perde la modulazione a " + Hz(second) + ")");
  }
  return first;
}

std::vector<Segment> Fitter::Segments(const std::vector<ToneElement>& repeated) {
  std::vector<Segment> segments;
  for (const ToneElement& element : repeated) {
    const int hz = Frequency(element);
    // 0 Hz makes the segment silent. A duration of 0 is passed on as "without end", which Fit must
    // deal with before durations are added up.
    segments.push_back(Segment{hz != 0, hz, element.duration_ms});
  }
  return segments;
}

// The longest ON times and the shortest pauses the fields take: as near to a steady tone
// as the device comes.
void Fitter::Continuous(int hz, bool after_cadence) {
  const ToneFields fields = FieldsOfTone(Kind());
  std::vector<long long> cadence = {HelpOfField(fields.ton1).max, HelpOfField(fields.toff1).min};
  // A nonzero `ton2` marks the tone with two pairs; the cadence then needs four entries, the last
  // being the fixed pause.
  if (fields.ton2 != 0) {
    cadence.push_back(HelpOfField(fields.ton2).max);
    cadence.push_back(kDialLastPauseMs);
  }
  fit_.nearest.frequency_hz = hz;
  std::string plays = CadenceWords(cadence) + " (il tono si interrompe";
  plays += after_cadence ? "; si perde la cadenza iniziale)" : ")";
  Approximate(after_cadence ? "un tono continuo dopo una cadenza iniziale" : "un tono continuo",
              std::move(plays));
  // These times are limits of the fields themselves, so KeepInRanges leaves them as they are and
  // can change just the frequency.
  cadence_ = std::move(cadence);
}

// The segments as one period, ON first, alternating; merges neighbours of the same kind
// and picks the one frequency.
std::vector<long long> Fitter::Cadence(std::vector<Segment> segments) {
  // Needs at least one ON segment, which Fit checks beforehand; without one there would be no
  // frequency to pick below.
  const auto first_on = std::find_if(segments.begin(), segments.end(),
                                     [](const Segment& segment) { return segment.on; });
  if (first_on != segments.begin()) {
    long long pause = 0;
    for (auto it = segments.begin(); it != first_on; ++it) pause += it->ms;
    Approximate("un inizio con una pausa di " + std::to_string(pause) + " ms",
                "il tono dall'inizio (si perde la pausa iniziale)");
    // The leading silence moves to the end, where it joins the last pause, so the period keeps its
    // length: 0/100, 425/200, 0/300 becomes on 200, off 400.
    std::rotate(segments.begin(), first_on, segments.end());
  }
  std::vector<long long> cadence;
  std::vector<std::pair<int, long long>> on_time;  // per frequency, in order of appearance
  for (const Segment& segment : segments) {
    if (segment.on) {
      auto it = std::find_if(on_time.begin(), on_time.end(),
                             [&segment](const auto& entry) { return entry.first == segment.hz; });
      if (it == on_time.end()) {
        on_time.emplace_back(segment.hz, segment.ms);
      } else {
        it->second += segment.ms;
      }
    }
    // Entries alternate from ON, so an odd count means the last one is an ON. A segment of the
    // same kind extends it: 425/200 followed by 440/300 is one ON of 500.
    const bool last_on = cadence.size() % 2 == 1;
    if (!cadence.empty() && last_on == segment.on) {
      cadence.back() += segment.ms;
    } else {
      cadence.push_back(segment.ms);
    }
  }
  // The list repeats: an ON at its end runs on into the ON it starts with.
  if (cadence.size() % 2 == 1 && cadence.size() > 1) {
    // For example {200, 100, 300} becomes {500, 100}. From here the cadence has either an even
    // count or a single ON, which Fit treats as a steady tone.
    cadence.front() += cadence.back();
    cadence.pop_back();
  }
  // The frequency with the most total ON time wins. On a tie max_element returns the first, which
  // is the one that appears earlier in the list.
  const auto longest =
      std::max_element(on_time.begin(), on_time.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  fit_.nearest.frequency_hz = longest->first;
  if (on_time.size() > 1) {
    std::string list;
    for (const auto& [hz, ms] : on_time) list += (list.empty() ? "" : ", ") + std::to_string(hz);
    Approximate("frequenze diverse (" + list + ")", "tutto a " + Hz(longest->first));
  }
  return cadence;
}

// The period in the shape of the tone: one pair, or for the dial tone two pairs whose
// last pause is the fixed 1000 ms.
void Fitter::Shape(const std::vector<long long>& cadence) {
  // The cadence must hold whole pairs, at least one: `pairs` is the divisor in `mean`.
  const std::size_t pairs = cadence.size() / 2;
  long long on_sum = 0;
  long long off_sum = 0;
  for (std::size_t i = 0; i < cadence.size(); ++i) (i % 2 == 0 ? on_sum : off_sum) += cadence[i];
  const auto mean = [pairs](long long sum) {
    // Adding half the divisor rounds to the nearest ms: a sum of 301 over 2 pairs gives 302 / 2 =
    // 151.
    return (sum + static_cast<long long>(pairs) / 2) / static_cast<long long>(pairs);
  };
  std::vector<long long> shaped;
  if (!Dial()) {
    // With one pair the means are the pair itself, so it stays exact. With 200, 200, 600, 1000 the
    // result is on 400, off 600.
    shaped = {mean(on_sum), mean(off_sum)};
    if (pairs > 1) {
      Approximate(std::to_string(pairs) + " coppie on/off (" + CadenceWords(cadence) +
                      "; il tono ne ha una)",
                  "la coppia media " + CadenceWords(shaped));
    }
  } else if (pairs == 2) {
    // Fits without loss when the last pause is already 1000 ms.
    shaped = {cadence[0], cadence[1], cadence[2], kDialLastPauseMs};
    if (cadence[3] != kDialLastPauseMs) {
      Approximate("un'ultima pausa di " + std::to_string(cadence[3]) + " ms",
                  "1000 ms, la pausa fissa di VARDEK");
    }
  } else if (pairs == 1) {
    // The single pair is written twice to fill the two the dial tone has. This is exact when its
    // pause is 1000 ms, since both halves are then equal; 500 on, 200 off becomes 500, 200, 500,
    // 1000.
    shaped = {cadence[0], cadence[1], cadence[0], kDialLastPauseMs};
    if (cadence[1] != kDialLastPauseMs) {
      Approximate("una sola coppia on/off con pausa di " + std::to_string(cadence[1]) + " ms",
                  CadenceWords(shaped) + " (una pausa su due dura 1000 ms)");
    }
  } else {
    const long long on = mean(on_sum);
    // The mean pause counts the last one too: three ONs of 100 with pauses 100, 100 and 1000 give
    // 100, 400, 100, 1000.
    shaped = {on, mean(off_sum), on, kDialLastPauseMs};
    Approximate(
        std::to_string(pairs) + " coppie on/off (" + CadenceWords(cadence) + "; il tono ne ha due)",
        CadenceWords(shaped));
  }
  cadence_ = std::move(shaped);
}

// Copies the period into the result, limiting each value to its field. It runs last, once
// `cadence_` and the frequency are both set, because it reads and replaces them.
void Fitter::KeepInRanges() {
  const ToneFields fields = FieldsOfTone(Kind());
  const std::string prefix(ItalianToneName(Kind()));
  const auto keep = [&](long long value, int field, std::string_view name) {
    const FieldHelp help = HelpOfField(field);
    // Clamped while still 64 bits wide, so a long merged duration is limited before it is narrowed
    // to int.
    const long long kept = std::clamp<long long>(value, help.min, help.max);
    if (kept != value) {
      Approximate(prefix + "." + std::string(name) + " di " + std::to_string(value) +
                      " (fuori da " + std::to_string(help.min) + "-" + std::to_string(help.max) +
                      ")",
                  std::to_string(kept));
    }
    return static_cast<int>(kept);
  };
  Tone& tone = fit_.nearest;
  tone.frequency_hz = keep(tone.frequency_hz, fields.freq, "freq");
  tone.cadence_ms = {keep(cadence_[0], fields.ton1, "ton1"),
                     keep(cadence_[1], fields.toff1, "toff1")};
  // The same test on `ton2` decides here and in Continuous whether there are four entries, so
  // index 2 exists whenever it is read.
  if (fields.ton2 != 0) {
    tone.cadence_ms.push_back(keep(cadence_[2], fields.ton2, "ton2"));
    tone.cadence_ms.push_back(kDialLastPauseMs);
  }
}

// The order of the checks matters: the one-time elements go first, then endless segments are
// handled, then pure silence is refused. Cadence relies on all three, as it adds durations and
// needs an ON.
ToneFit Fitter::Fit(const std::vector<ToneElement>& elements) {
  std::vector<ToneElement> repeated;
  std::copy_if(elements.begin(), elements.end(), std::back_inserter(repeated),
               [](const ToneElement& element) { return !element.once; });
  if (repeated.empty()) {
    return Refuse("un tono suonato una volta sola (ogni elemento con !): VARDEK lo ripete sempre");
  }
  if (repeated.size() < elements.size()) {
    Approximate("elementi suonati una volta sola (!)",
                "solo la parte che si ripete (si perde l'inizio)");
  }
  std::vector<Segment> segments = Segments(repeated);
  // An element without end plays for ever: what follows it is never heard.
  const auto endless = std::find_if(segments.begin(), segments.end(),
                                    [](const Segment& segment) { return segment.ms == 0; });
  if (endless != segments.end()) {
    if (!endless->on) return Refuse("un silenzio senza fine: VARDEK suona sempre il tono");
    // An endless tone in first place is simply steady. In 425/200, 425 it comes second, so the
    // cadence before it is reported as lost.
    Continuous(endless->hz, endless != segments.begin());
    KeepInRanges();
    return Done();
  }
  if (std::none_of(segments.begin(), segments.end(),
                   [](const Segment& segment) { return segment.on; })) {
    return Refuse("solo silenzio: nessuna frequenza da suonare");
  }
  const std::vector<long long> cadence = Cadence(std::move(segments));
  if (cadence.size() == 1) {
    // ON elements only, repeated: a steady tone.
    Continuous(fit_.nearest.frequency_hz, false);
  } else {
    Shape(cadence);
  }
  KeepInRanges();
  return Done();
}

}  // namespace

ToneFit FitToneList(ToneKind kind, const std::vector<ToneElement>& elements) {
  return Fitter(kind).Fit(elements);
}

// When the text does not parse, `nearest` holds just its kind and no cadence, so callers should
// test Playable before they use it.
ToneFit FitNotation(ToneKind kind, std::string_view text) {
  const ToneListParse parse = ParseToneList(text);
  if (!parse.error.empty()) {
    ToneFit fit;
    fit.nearest.kind = kind;
    fit.refusal = parse.error;
    return fit;
  }
  return FitToneList(kind, parse.elements);
}

}  // namespace vardek
