// The PC keyboard's scan codes of the keys that type no character, which
// both the sysop's terminal and the caller's escape sequences are read into.
#pragma once

namespace vistrels::pc_scan {

inline constexpr int kHome = 0x47;
inline constexpr int kUp = 0x48;
inline constexpr int kPageUp = 0x49;
inline constexpr int kLeft = 0x4B;
inline constexpr int kRight = 0x4D;
inline constexpr int kEnd = 0x4F;
inline constexpr int kDown = 0x50;
inline constexpr int kPageDown = 0x51;
inline constexpr int kInsert = 0x52;
inline constexpr int kDelete = 0x53;
/// The letter keys the sysop holds Alt with.
inline constexpr int kAltN = 0x31;
inline constexpr int kAltX = 0x2D;

/// The scan code of function key Fn, n from 1 to 12 (F1 0x3B to F10 0x44,
/// then F11 0x85 and F12 0x86).
constexpr int FunctionKey(int n) { return n <= 10 ? 0x3B + n - 1 : 0x85 + n - 11; }

/// The door's code of a key that types no character: 0, then the scan code,
/// read as one number (the scan code x 256).
constexpr int ExtendedKeyCode(int scan_code) { return scan_code << 8; }

}  // namespace vistrels::pc_scan
