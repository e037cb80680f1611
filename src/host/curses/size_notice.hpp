#pragma once

#include <string>
#include <vector>

namespace vardek {

// The lines of the notice shown in place of the screen in a window of `columns` by `rows`
// that is too small for it: the longest wording whose words all fit, broken between
// words, never inside one (nor inside "(ora 20x4)"); at a width below the shortest
// wording, that wording cut into pieces. Every line is at most `columns` long and there
// are at most `rows` lines.
std::vector<std::string> SizeNoticeLines(int columns, int rows);

}  // namespace vardek
