/*
 * Renders tone settings, national plans and the comparison of the two, each as plain text and as
 * JSON. The comparison is computed once by CheckTones, and both of its renderings read that
 * result, so they cannot disagree on what differs. Verdict words come from FitWord in text and
 * JSON alike. The text functions return a string for the caller to print, while the JSON ones
 * append to a writer the caller owns.
 */
#include "cli/tone_reports.hpp"

#include <algorithm>

#include "cli/field_names.hpp"
#include "tones/tone_export.hpp"

namespace vardek {
namespace {

// Wide enough for "congestion (anomalia)".
constexpr std::size_t kToneNameColumn = 23;
constexpr int kTimelineIndent = 2;
// A timeline narrower than this shows nothing worth reading.
constexpr int kTimelineMinColumns = 10;

// An empty list becomes "-", so the reader sees that no plan matches rather than a blank.
std::string CodeList(const std::vector<std::string_view>& codes) {
  if (codes.empty()) return "-";
  std::string text;
  for (const std::string_view code : codes) {
    if (!text.empty()) text += ' ';
    text += code;
  }
  return text;
}

// Fields are numbered from 1 but the name table is indexed from 0. A field of 0, which ToneFields
// uses for a missing `ton2`, must not reach this.
std::string FieldName(int field) {
  return std::string(kFieldNames[field - 1]);
}

}  // namespace

std::string_view FitWord(const ToneFit& fit) {
  if (!fit.Playable()) return "unplayable";
  return fit.Exact() ? "exact" : "approximate";
}

std::string TonesText(const ToneSet& tones, std::span<const NationalPlan> plans,
                      TimelineStyle style) {
  // The longest period sets the scale for the timelines. If no tone has a period it stays 0, and
  // Timeline then draws OFF columns.
  int window = 0;
  for (const Tone& tone : tones.tones) window = std::max(window, tone.PeriodMs());
  // The last column is left free: a terminal may wrap a line that fills it.
  const int columns = std::max(kTimelineMinColumns, style.columns - kTimelineIndent - 1);
  std::string text;
  for (const Tone& tone : tones.tones) {
    std::string name = std::string(EnglishToneName(tone.kind)) + " (" +
                       std::string(ItalianToneName(tone.kind)) + ")";
    // Pads to the column but keeps at least two blanks: "congestion (anomalia)" has 21 characters
    // and fills the 23 exactly, and a longer name would push its own line right instead of being
    // cut.
    name.resize(std::max(kToneNameColumn, name.size() + 2), ' ');
    text += name + ToneText(tone) + "  piani: " + CodeList(PlansPlaying(plans, tone)) + "\n";
    text += std::string(kTimelineIndent, ' ') + Timeline(tone, window, columns, style.utf8) + "\n";
  }
  for (const DialString& dtmf : tones.dtmf) {
    text += std::string(dtmf.name) + "  " + (dtmf.digits.empty() ? "-" : dtmf.digits) + "\n";
  }
  return text;
}

void WriteTonesJson(JsonWriter& json, const ToneSet& tones, std::span<const NationalPlan> plans) {
  json.BeginObject().Key("tones").BeginArray();
  for (const Tone& tone : tones.tones) {
    json.BeginObject();
    json.Key("name").String(EnglishToneName(tone.kind));
    json.Key("field").String(ItalianToneName(tone.kind));
    json.Key("frequency_hz").Number(tone.frequency_hz);
    json.Key("cadence_ms").BeginArray();
    for (const int ms : tone.cadence_ms) json.Number(ms);
    json.EndArray();
    json.Key("plans").BeginArray();
    for (const std::string_view code : PlansPlaying(plans, tone)) json.String(code);
    json.EndArray().EndObject();
  }
  json.EndArray().Key("dtmf").BeginArray();
  for (const DialString& dtmf : tones.dtmf) {
    json.BeginObject().Key("name").String(dtmf.name).Key("digits").String(dtmf.digits).EndObject();
  }
  json.EndArray().EndObject();
}

// Columns follow the order in which `plan.fits` is stored, so that order is part of the output
// format; the JSON looks each fit up by kind instead.
std::string PlansText(std::span<const NationalPlan> plans) {
  std::string text;
  for (const NationalPlan& plan : plans) {
    text += plan.code;
    text += '\t';
    text += plan.country;
    for (const ToneFit& fit : plan.fits) {
      text += '\t';
      text += FitWord(fit);
    }
    text += '\n';
  }
  return text;
}

void WritePlansJson(JsonWriter& json, std::span<const NationalPlan> plans) {
  json.BeginObject().Key("plans").BeginArray();
  for (const NationalPlan& plan : plans) {
    json.BeginObject();
    json.Key("code").String(plan.code);
    json.Key("country").String(plan.country);
    json.Key("tones").BeginObject();
    for (const ToneKind kind : kToneKinds) {
      json.Key(EnglishToneName(kind)).String(FitWord(plan.FitOf(kind)));
    }
    json.EndObject().EndObject();
  }
  json.EndArray().EndObject();
}

// Each check keeps a pointer to the plan's fit, so `plan` must outlive the returned checks.
std::vector<ToneCheck> CheckTones(const ToneSet& tones, const NationalPlan& plan) {
  std::vector<ToneCheck> checks;
  for (const ToneKind kind : kToneKinds) {
    ToneCheck check{kind, &plan.FitOf(kind), {}};
    const Tone& found = tones.Of(kind);
    // The yardstick is the nearest setting the device can hold, not the plan's own notation, so a
    // tone can be both "approximate" and equal.
    const Tone& expected = check.fit->nearest;
    const ToneFields fields = FieldsOfTone(kind);
    const auto compare = [&](int field, int want, int have) {
      if (want != have) check.mismatches.push_back({FieldName(field), want, have});
    };
    // An unplayable tone has no setting to compare. Its mismatch list stays empty, yet Equal() is
    // false because it also asks for Playable().
    if (check.fit->Playable()) {
      compare(fields.freq, expected.frequency_hz, found.frequency_hz);
      compare(fields.ton1, expected.cadence_ms[0], found.cadence_ms[0]);
      compare(fields.toff1, expected.cadence_ms[1], found.cadence_ms[1]);
      // A `ton2` of 0 marks a tone without that field; the third cadence entry is read only when
      // the field exists.
      if (fields.ton2 != 0) compare(fields.ton2, expected.cadence_ms[2], found.cadence_ms[2]);
    }
    checks.push_back(std::move(check));
  }
  return checks;
}

std::string CheckText(const std::vector<ToneCheck>& checks) {
  std::string text;
  for (const ToneCheck& check : checks) {
    text += std::string(EnglishToneName(check.kind)) + " " +
            std::string(ItalianToneName(check.kind)) + " " + std::string(FitWord(*check.fit)) +
            (check.Equal() ? " equal" : " differs");
    // With 500 expected and 480 found in occupato.ton1, this adds " occupato.ton1 500 480". An
    // unplayable tone reads "unplayable differs" with nothing after it.
    for (const FieldMismatch& mismatch : check.mismatches) {
      text += " " + mismatch.field + " " + std::to_string(mismatch.expected) + " " +
              std::to_string(mismatch.found);
    }
    text += "\n";
  }
  return text;
}

// Writes members only: the caller must have opened the object, and closes it afterwards.
void WriteCheckJson(JsonWriter& json, const NationalPlan& plan,
                    const std::vector<ToneCheck>& checks) {
  json.Key("plan").String(plan.code);
  json.Key("country").String(plan.country);
  json.Key("equal").Bool(std::all_of(checks.begin(), checks.end(),
                                     [](const ToneCheck& check) { return check.Equal(); }));
  json.Key("tones").BeginArray();
  for (const ToneCheck& check : checks) {
    json.BeginObject();
    json.Key("name").String(EnglishToneName(check.kind));
    json.Key("field").String(ItalianToneName(check.kind));
    json.Key("fit").String(FitWord(*check.fit));
    json.Key("equal").Bool(check.Equal());
    json.Key("differences").BeginArray();
    for (const FieldMismatch& mismatch : check.mismatches) {
      json.BeginObject();
      json.Key("field").String(mismatch.field);
      json.Key("expected").Number(mismatch.expected);
      json.Key("found").Number(mismatch.found);
      json.EndObject();
    }
    json.EndArray().EndObject();
  }
  json.EndArray();
}

}  // namespace vardek
