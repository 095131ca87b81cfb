#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "line/caller_keys.h"
#include "line/rlogin_filter.h"
#include "line/telnet_filter.h"
#include "monitor/monitor_protocol.h"
#include "terminal/caller_charset.h"
#include "terminal/pc_screen.h"

// The drivers of what a caller and a monitor send the door: the caller's
// input path (telnet, the character set and the key decoder together) and
// the monitor protocol's frame reader. Shared by the libFuzzer target and by
// the corpus regression test; a broken rule aborts.

namespace vistrels {
struct DropFileFormatRow;
}  // namespace vistrels

namespace vistrels::fuzz {

// A telnet stream built from the fuzzer's bytes out of data (letters),
// commands, negotiations and subnegotiations of any length, with the data it
// holds; the filter must give back exactly that data, however the stream is
// cut: no byte inside a command or a subnegotiation is ever data.
struct TelnetStream {
  std::string bytes;
  std::string data;
};

inline TelnetStream BuildTelnetStream(std::string_view in) {
  constexpr uint8_t kIac = 255, kSb = 250, kSe = 240;
  constexpr uint8_t kPlainCommands[] = {241, 242, 243, 244, 245, 246, 248, 249};  // no EC
  TelnetStream stream;
  size_t at = 0;
  auto next = [&]() -> uint8_t { return at < in.size() ? static_cast<uint8_t>(in[at++]) : 0; };
  while (at < in.size()) {
    uint8_t kind = next() % 4, count = next();
    if (kind == 0) {
      for (int i = 0; i < count % 16; ++i) {
        char letter = static_cast<char>('a' + next() % 26);
        stream.bytes += letter;
        stream.data += letter;
      }
    } else if (kind == 1) {
      stream.bytes += {static_cast<char>(kIac), static_cast<char>(kPlainCommands[count % 8])};
    } else if (kind == 2) {
      stream.bytes +=
          {static_cast<char>(kIac), static_cast<char>(251 + count % 4), static_cast<char>(next())};
    } else {
      stream.bytes += {static_cast<char>(kIac), static_cast<char>(kSb), static_cast<char>(next())};
      size_t length = static_cast<size_t>(count) * 157 % 40000;  // past libtelnet's buffer too
      for (size_t i = 0; i < length; ++i) {
        char byte = in.empty() ? 'x' : in[(at + i) % in.size()];
        stream.bytes += byte;
        if (static_cast<uint8_t>(byte) == kIac) stream.bytes += byte;
      }
      stream.bytes += {static_cast<char>(kIac), static_cast<char>(kSe)};
    }
  }
  return stream;
}

inline void RunCallerInput(const DropFileFormatRow*, std::string_view bytes) {
  TelnetStream stream = BuildTelnetStream(bytes);
  size_t piece = 1 + (bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]) % 97);
  TelnetFilter filter;
  std::string data;
  for (size_t at = 0; at < stream.bytes.size(); at += piece)
    data += filter.Receive(std::string_view(stream.bytes).substr(at, piece));
  if (data != stream.data) std::abort();

  // The raw bytes through the whole path: no more keys than bytes, each a
  // byte, a PC scan code or the sign of another sequence.
  TelnetFilter raw_filter;
  Utf8ToCp437 charset;
  CallerKeyDecoder keys;
  std::string typed = charset.Decode(raw_filter.Receive(bytes));
  size_t taken = 0;
  for (char c : typed) {
    keys.Push(static_cast<uint8_t>(c), 0.0);
    while (keys.KeyReady()) {
      int key = keys.Take(0.0);
      bool known =
          (key >= 1 && key <= 255) || (key & 0xff) == 0 || key == CallerKeyDecoder::kOtherSequence;
      if (!known) std::abort();
      ++taken;
    }
  }
  while (keys.Take(1.0) != 0) ++taken;
  if (taken > typed.size()) std::abort();
}

// An RLogin start and then letters, line ends and window-size messages built
// from the fuzzer's bytes, fed in pieces: the filter gives back exactly the
// letters and one CR a line end. The raw bytes as a start give no more data
// than they hold, and none unless the start was whole.
inline void RunRloginInput(const DropFileFormatRow*, std::string_view in) {
  static constexpr char kStart[] = "\0client\0[TAG]Name\0ansi/38400\0";
  std::string stream(kStart, sizeof kStart - 1);
  std::string data;
  size_t at = 0;
  auto next = [&]() -> char { return at < in.size() ? in[at++] : '\0'; };
  while (at < in.size()) {
    switch (static_cast<uint8_t>(next()) % 3) {
      case 0: {
        char letter = static_cast<char>('a' + static_cast<uint8_t>(next()) % 26);
        stream += letter;
        data += letter;
        break;
      }
      case 1:
        stream += "\xff\xffss";
        for (int i = 0; i < 8; ++i) stream += next();
        break;
      default:
        stream += "\r\n";
        data += '\r';
    }
  }
  size_t piece = 1 + (in.empty() ? 0 : static_cast<uint8_t>(in[0]) % 31);
  RloginFilter filter;
  std::string received;
  for (size_t from = 0; from < stream.size(); from += piece)
    received += filter.Receive(std::string_view(stream).substr(from, piece));
  if (received != data || filter.Stage() != RloginStage::kStarted) std::abort();

  RloginFilter raw;
  std::string raw_data = raw.Receive(in);
  if (raw_data.size() > in.size()) std::abort();
  if (raw.Stage() != RloginStage::kStarted && !raw_data.empty()) std::abort();
}

// Frames as a monitor might send or a door might answer, read in pieces;
// every screen and changes payload applied, every summary decoded, and the
// screen's own encoding read back whole.
inline void RunMonitorFrames(const DropFileFormatRow*, std::string_view bytes) {
  FrameReader reader;
  PcScreen screen;
  size_t piece = 1 + (bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]) % 61);
  for (size_t at = 0; at < bytes.size(); at += piece) {
    reader.Feed(bytes.substr(at, piece));
    while (std::optional<Frame> frame = reader.Next()) {
      switch (static_cast<FrameType>(frame->type)) {
        case FrameType::kInfo: DecodeSummary(frame->payload); break;
        case FrameType::kScreen: ApplyScreen(screen, frame->payload); break;
        case FrameType::kChanges: ApplyChanges(screen, frame->payload); break;
        default: break;
      }
    }
  }
  if (reader.Pending() > bytes.size()) std::abort();
  PcScreen copy;
  if (!ApplyScreen(copy, EncodeScreen(screen)) || !(copy == screen)) std::abort();
}

}  // namespace vistrels::fuzz
