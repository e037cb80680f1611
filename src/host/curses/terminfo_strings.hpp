#pragma once

#include <string>
#include <string_view>

namespace vardek {

// The few things the host asks of the terminal's description (terminfo) itself, and
// the way it writes them: straight to the terminal, after curses has flushed its own
// output, so that nothing waits in a buffer.

// A string capability; empty when the description lacks it.
std::string TerminfoString(const char* name);

// A capability with its padding delays ("$<5>", "$<2*/>") taken out: the terminal would
// show them as text when written directly.
std::string StripPadding(std::string_view capability);

// Cursor to row and column (0-based) by capability cup; empty when the terminal lacks it.
std::string CursorAddressSequence(int row, int column);

// Writes the bytes to standard output at once.
void WriteToTerminal(std::string_view bytes);

}  // namespace vardek
