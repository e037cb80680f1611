#pragma once

#include <utility>

#include "host/curses/key_decoder.hpp"
#include "host/key_code.hpp"

namespace vardek::test_keys {

// The terminfo names of the keys the program uses, and the PC key each one is.
inline constexpr std::pair<const char*, KeyCode> kUsedKeys[] = {
    {"kcuu1", keys::kUp},       {"kcud1", keys::kDown},      {"kcub1", keys::kLeft},
    {"kcuf1", keys::kRight},    {"khome", keys::kHome},      {"kend", keys::kEnd},
    {"kpp", keys::kPgUp},       {"knp", keys::kPgDn},        {"kich1", keys::kIns},
    {"kdch1", keys::kDel},      {"kbs", keys::kBackspace},   {"kent", keys::kEnter},
    {"kf1", keys::kF1},         {"kf2", keys::kF2},          {"kf3", keys::kF3},
    {"kf4", keys::kF4},         {"kf5", keys::kF5},          {"kf6", keys::kF6},
    {"kf7", keys::kF7},         {"kf8", keys::kF8},          {"kf9", keys::kF9},
    {"kf10", keys::kF10},       {"kf11", keys::kF11},        {"kf12", keys::kF12},
    {"kcbt", kShiftTab},        {"kfnd", keys::kHome},       {"kslt", keys::kEnd},
    {"kLFT5", keys::kCtrlLeft}, {"kRIT5", keys::kCtrlRight}, {"kHOM5", keys::kCtrlHome},
    {"kEND5", keys::kCtrlEnd},  {"kPRV5", keys::kCtrlPgUp},  {"kNXT5", keys::kCtrlPgDn},
};

// The keypad's corners, where a PC keypad has its page keys with NumLock off.
inline constexpr std::pair<const char*, KeyCode> kKeypadCorners[] = {
    {"ka1", keys::kHome}, {"kc1", keys::kEnd}, {"ka3", keys::kPgUp}, {"kc3", keys::kPgDn}};

}  // namespace vardek::test_keys
