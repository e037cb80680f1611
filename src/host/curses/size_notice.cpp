#include "host/curses/size_notice.hpp"

#include <algorithm>
#include <cstddef>

#include "host/text_screen.hpp"

namespace vardek {
namespace {

using Words = std::vector<std::string>;

// Greedy: as many words a line as fit.
std::vector<std::string> Wrap(const Words& words, std::size_t width) {
  std::vector<std::string> lines;
  for (const std::string& word : words) {
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= width) {
      lines.back() += ' ';
      lines.back() += word;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}

bool Fits(const Words& words, std::size_t width, std::size_t rows) {
  for (const std::string& word : words) {
    if (word.size() > width) return false;
  }
  return Wrap(words, width).size() <= rows;
}

}  // namespace

std::vector<std::string> SizeNoticeLines(int columns, int rows) {
  if (columns <= 0 || rows <= 0) return {};
  std::string needed = std::to_string(TextScreen::kColumns);
  needed += 'x';
  needed += std::to_string(TextScreen::kRows);
  std::string now = "(ora ";
  now += std::to_string(columns);
  now += 'x';
  now += std::to_string(rows);
  now += ')';
  const Words wordings[] = {
      {"Finestra", "troppo", "piccola:", "servono", needed, "caratteri", now},
      {"Finestra", "piccola:", "servono", needed, now},
      {"Servono", needed, now},
      {"Servono", needed},
      {needed},
  };
  const auto width = static_cast<std::size_t>(columns);
  const auto height = static_cast<std::size_t>(rows);
  for (const Words& words : wordings) {
    if (Fits(words, width, height)) return Wrap(words, width);
  }
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < needed.size() && pieces.size() < height; at += width) {
    pieces.push_back(needed.substr(at, width));
  }
  return pieces;
}

}  // namespace vardek
