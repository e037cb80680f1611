#pragma once

#include "host/host.hpp"
#include "model/program_state.hpp"

namespace vardek {

// The colours of the screen layout, by PC text colour number.
namespace colours {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kLightGrey = 7;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightRed = 12;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;
}  // namespace colours

// The start-up messages, the form and the closing screen scroll in rows 3 to 25 under
// the title rows.
inline constexpr int kScrollTop = 3;
inline constexpr int kScrollBottom = 25;

// Rows 1 and 2: the title and the double line; the scrolling region is then set to
// rows 3 to 25 and the colours are 7 on 0.
void ShowTitleScreen(Host& host);
// The twelve rows of form text, bright white on blue, in rows 3 to 14.
void DrawFormBackground(Host& host);
// The form and, over its placeholders, the text of every field in light green.
void DrawForm(const ProgramState& state, Host& host);

}  // namespace vardek
