/*
 * Draws tone cadences as SVG by appending markup to a string. CadenceSvg settles the time span,
 * the tick step and the height first, since a Drawing needs them from the start; Axis, Row and
 * Dtmf then add to the Drawing's svg_, and Document wraps the result in the root element with
 * style, panel and title. Axis, baselines and bars share one mapping from milliseconds to x, which
 * keeps them aligned. The order of the calls is the order of painting.
 */
#include "tones/cadence_svg.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "tones/preview_script.hpp"

namespace vardek {
namespace {

constexpr int kWidth = 960;
constexpr int kMargin = 20;
constexpr int kLabelWidth = 320;
// The track starts at x 340 and is 600 wide, which leaves the margin free on the right.
constexpr int kTrackLeft = kMargin + kLabelWidth;
constexpr int kTrackWidth = kWidth - kTrackLeft - kMargin;
constexpr int kAxisTop = 64;
constexpr int kRowTop = 84;
constexpr int kRowHeight = 58;
constexpr int kBarHeight = 22;
constexpr int kDtmfLineHeight = 22;

// The light scheme's colours are attributes, which every renderer takes; where the viewer
// asks for a dark scheme, these rules override them by class.
constexpr std::string_view kStyle =
    "<style>\n"
    "@media (prefers-color-scheme: dark) {\n"
    "  .panel { fill: #1c1f24; stroke: #5c6470; }\n"
    "  .text { fill: #e6e9ee; }\n"
    "  .dim { fill: #a8b0bc; }\n"
    "  .on { fill: #5eb0f0; }\n"
    "  .grid { stroke: #3a4049; }\n"
    "  .base { stroke: #7d8694; }\n"
    "}\n"
    "</style>\n";
constexpr std::string_view kText = "#1a1d22";
constexpr std::string_view kDim = "#5a6270";
constexpr std::string_view kMono = "DejaVu Sans Mono, Menlo, Consolas, monospace";

// Serves both text and attribute values, so '"' is replaced too; an apostrophe can stay because
// Element puts attribute values in double quotes.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A number as SVG writes it: at most two decimals, no exponent.
std::string Number(double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 2);
  // The text has a point and two decimals here, so trimming zeros stops at the point and spares
  // those before it: "340.00" gives "340" and "12.50" gives "12.5".
  std::string text(buffer.data(), result.ptr);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// One element: its attributes in the order given, then a body or nothing.
class Element {
 public:
  // Leaves the start tag open for Attr to extend; Empty or With returns the finished markup and
  // leaves the element itself unchanged.
  explicit Element(std::string_view name) : name_(name) { text_.append("<").append(name); }
  Element& Attr(std::string_view key, std::string_view value) {
    text_.append(" ").append(key).append("=\"").append(Escaped(value)).append("\"");
    return *this;
  }
  // Whole numbers convert to double and land here too, so coordinates of either type are written
  // by Number.
  Element& Attr(std::string_view key, double value) { return Attr(key, Number(value)); }
  std::string Empty() const { return text_ + "/>\n"; }
  // `body` is markup already.
  std::string With(std::string_view body) const {
    // Nothing is escaped here, unlike in Attr: text that may hold '<' or '&' has to go through
    // Escaped first.
    return text_ + ">" + std::string(body) + "</" + name_ + ">\n";
  }

 private:
  std::string name_;
  std::string text_;
};

std::string Span(std::string_view attribute, std::string_view value, std::string_view text) {
  std::string markup = Element("tspan").Attr(attribute, value).With(Escaped(text));
  // Drops the line break With ends on, which would show as a blank inside the surrounding text
  // element.
  markup.pop_back();
  return markup;
}

// A tick step that puts at most ten ticks on `span_ms`.
int TickStepMs(int span_ms) {
  constexpr std::array<int, 10> kSteps = {100,  200,   500,   1000,  2000,
                                          5000, 10000, 20000, 50000, 100000};
  for (const int step : kSteps) {
    // A span of 2300 ms is too long for steps of 100 (up to 1000) and 200 (up to 2000), so it gets
    // 500.
    if (span_ms <= 10 * step) return step;
  }
  // Spans over 1000000 ms end up here and get more ticks.
  return kSteps.back();
}

// "425 Hz  on 200  off 200  on 600  off 1000 ms"
std::string CadenceText(const Tone& tone) {
  std::string text = std::to_string(tone.frequency_hz) + " Hz ";
  for (std::size_t i = 0; i < tone.cadence_ms.size(); ++i) {
    // Even places are ON times and odd ones OFF, the same reading as in ToneSegments.
    text += i % 2 == 0 ? "  on " : "  off ";
    text += std::to_string(tone.cadence_ms[i]);
  }
  return text + " ms";
}

// Collects the body of the picture. The span has to be above zero because X divides by it, and it
// stays fixed so that everything drawn shares one scale.
class Drawing {
 public:
  Drawing(int span_ms, int height) : span_ms_(span_ms), height_(height) {}

  double X(long long ms) const {
    // With a span of 4000 ms, 1000 ms lies at 340 + 600 * 1000 / 4000 = 490.
    return kTrackLeft + static_cast<double>(kTrackWidth) * static_cast<double>(ms) / span_ms_;
  }

  void Axis(int step) {
    // The span CadenceSvg passes is a multiple of the step, so the last tick falls on the track's
    // right edge.
    for (int ms = 0; ms <= span_ms_; ms += step) {
      // Runs from y 70, just below the tick labels, to 308, behind all four rows. The class is
      // what the dark rules of kStyle select; the stroke attribute is the light colour.
      svg_ += Element("line")
                  .Attr("class", "grid")
                  .Attr("x1", X(ms))
                  .Attr("y1", kAxisTop + 6)
                  .Attr("x2", X(ms))
                  .Attr("y2", kRowTop + 4 * kRowHeight - 8)
                  .Attr("stroke", "#d5d9df")
                  .Empty();
      // Labels are in seconds, centred on their line: 500 ms reads "0.5 s".
      svg_ += Element("text")
                  .Attr("class", "dim")
                  .Attr("x", X(ms))
                  .Attr("y", kAxisTop)
                  .Attr("font-size", 12)
                  .Attr("text-anchor", "middle")
                  .Attr("fill", kDim)
                  .With(Number(ms / 1000.0) + " s");
    }
  }

  // `top` is the row's upper edge, and every y below is an offset from it that has to stay within
  // kRowHeight.
  void Row(const Tone& tone, int top) {
    svg_ += Element("text")
                .Attr("class", "text")
                .Attr("x", kMargin)
                .Attr("y", top + 16)
                .Attr("font-size", 16)
                .Attr("font-weight", "bold")
                .Attr("fill", kText)
                .With(std::string(EnglishToneName(tone.kind))
                          .append(" ")
                          .append(Span(
                              "font-weight", "normal",
                              std::string("(").append(ItalianToneName(tone.kind)).append(")"))));
    // xml:space keeps the double blanks of CadenceText, which would otherwise collapse into one.
    svg_ += Element("text")
                .Attr("class", "dim")
                .Attr("x", kMargin)
                .Attr("y", top + 36)
                .Attr("font-size", 12.5)
                .Attr("fill", kDim)
                .Attr("xml:space", "preserve")
                .With(Escaped(CadenceText(tone)));
    // Bars stand on this line: for the first row, with top 84, it is at y 114 and the bars reach
    // up to 92.
    const int base = top + 8 + kBarHeight;
    svg_ += Element("line")
                .Attr("class", "base")
                .Attr("x1", X(0))
                .Attr("y1", base)
                .Attr("x2", X(span_ms_))
                .Attr("y2", base)
                .Attr("stroke", "#8a93a0")
                .Attr("stroke-width", 1.5)
                .Empty();
    long long at = 0;
    // ToneSegments cuts its last segment at the span, so no bar runs past the track. A tone
    // without a period comes back as one silence and shows only its baseline.
    for (const AudioSegment& segment : ToneSegments(tone, span_ms_)) {
      // Silence has no frequencies: it draws nothing but still moves `at` on.
      if (!segment.frequencies_hz.empty()) {
        const std::string title = "on " + std::to_string(segment.duration_ms) + " ms";
        // The width is the difference of two X values, so kTrackLeft cancels out: 1000 ms in a
        // span of 4000 is 150 wide. The title inside the bar is what viewers show as its tooltip.
        svg_ += Element("rect")
                    .Attr("class", "on")
                    .Attr("x", X(at))
                    .Attr("y", base - kBarHeight)
                    .Attr("width", X(at + segment.duration_ms) - X(at))
                    .Attr("height", kBarHeight)
                    .Attr("fill", "#1f6fb2")
                    .With("<title>" + title + "</title>");
      }
      at += segment.duration_ms;
    }
  }

  // Here `top` is the text's baseline, not an upper edge as in Row. A string without digits is
  // shown as "-".
  void Dtmf(const DialString& string, int top) {
    svg_ += Element("text")
                .Attr("class", "text")
                .Attr("x", kMargin)
                .Attr("y", top)
                .Attr("font-size", 15)
                .Attr("fill", kText)
                .Attr("xml:space", "preserve")
                .With(Span("font-weight", "bold", string.name) + "  " +
                      Span("font-family", kMono, string.digits.empty() ? "-" : string.digits));
  }

  std::string Document(std::string_view title) const {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The panel comes before the heading and svg_ because it is opaque and would hide whatever was
    // painted earlier. Its half-unit offset keeps the one-unit border wholly inside the view box.
    text +=
        Element("svg")
            .Attr("xmlns", "http://www.w3.org/2000/svg")
            .Attr("width", kWidth)
            .Attr("height", height_)
            .Attr("viewBox", "0 0 " + std::to_string(kWidth) + " " + std::to_string(height_))
            .Attr("font-family", "DejaVu Sans, Verdana, Arial, sans-serif")
            .Attr("role", "img")
            .With(std::string("\n") + Element("title").With(Escaped(title)) + std::string(kStyle) +
                  Element("rect")
                      .Attr("class", "panel")
                      .Attr("x", 0.5)
                      .Attr("y", 0.5)
                      .Attr("width", kWidth - 1)
                      .Attr("height", height_ - 1)
                      .Attr("rx", 8)
                      .Attr("fill", "#ffffff")
                      .Attr("stroke", "#b8bec7")
                      .Empty() +
                  Element("text")
                      .Attr("class", "text")
                      .Attr("x", kMargin)
                      .Attr("y", 34)
                      .Attr("font-size", 18)
                      .Attr("font-weight", "bold")
                      .Attr("fill", kText)
                      .With(Escaped(title)) +
                  svg_);
    return text;
  }

 private:
  int span_ms_;
  int height_;
  std::string svg_;
};

}  // namespace

std::string CadenceSvg(const ToneSet& tones, std::string_view source) {
  int longest = 0;
  for (const Tone& tone : tones.tones) longest = std::max(longest, tone.PeriodMs());
  // A longest period of 1150 ms gives 2300, a step of 500 and a span rounded up to 2500. When no
  // tone has a period, step and span are both 100, which keeps X from dividing by zero.
  const int step = TickStepMs(std::max(2 * longest, 1));
  // Whole ticks, covering two periods of the longest tone.
  const int span = std::max(step, (2 * longest + step - 1) / step * step);
  // The layout is reckoned for four rows and two strings: the first string's baseline is at 330
  // and the height is 394. More of either would need both sums changed.
  const int dtmf_top = kRowTop + 4 * kRowHeight + 14;
  const int height = dtmf_top + 2 * kDtmfLineHeight + kMargin;
  Drawing drawing(span, height);
  // Comes before the rows so that the bars cover the grid lines.
  drawing.Axis(step);
  int top = kRowTop;
  for (const Tone& tone : tones.tones) {
    drawing.Row(tone, top);
    top += kRowHeight;
  }
  for (std::size_t i = 0; i < tones.dtmf.size(); ++i) {
    drawing.Dtmf(tones.dtmf[i], dtmf_top + static_cast<int>(i) * kDtmfLineHeight);
  }
  // `source` goes in as it stands, since Document escapes the title both times it writes it.
  return drawing.Document("VARDEK: toni di " + std::string(source));
}

}  // namespace vardek
