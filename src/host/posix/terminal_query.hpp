#pragma once

namespace vardek {

// What the command line asks of the terminals its standard streams are on.

// Whether `fd` is a terminal.
bool IsTerminal(int fd);
// The width in columns of the terminal at `fd`; 0 when it is none or does not say.
int TerminalColumns(int fd);
// Whether `a` and `b` are the same terminal device: both terminals with the same
// device number (st_rdev), whatever the names or descriptors they were opened by.
bool SameTerminal(int a, int b);
// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) writes UTF-8, asked without making
// it the program's.
bool UserLocaleIsUtf8();

}  // namespace vardek
