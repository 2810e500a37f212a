#pragma once
// UTF-8 encoding and checking, shared by the data-file codecs, their JSON views, the log and the labels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Appends the UTF-8 form of `codePoint` (up to U+10FFFF; callers refuse surrogates themselves).
inline void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

/// The UTF-8 form of `codePoint`.
inline std::string Utf8(char32_t codePoint) {
  std::string s;
  AppendUtf8(s, codePoint);
  return s;
}

/// Decodes the strict UTF-8 sequence at `s[i]` (no overlong forms, no surrogates, nothing above
/// U+10FFFF) into `cp` and its length `n`; false when the bytes there are not one.
inline bool DecodeUtf8At(std::string_view s, std::size_t i, char32_t& cp, std::size_t& n) {
  auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  std::uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    cp = b0;
    n = 1;
    return true;
  }
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (i + n > s.size()) return false;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  return cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

/// Offset of the first byte that is not valid UTF-8, or npos.
inline std::size_t FirstBadUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t cp = 0;
    std::size_t n = 0;
    if (!DecodeUtf8At(s, i, cp, n)) return i;
    i += n;
  }
  return std::string_view::npos;
}

/// `text` with each byte that starts no valid UTF-8 sequence replaced by U+FFFD. Text from outside the
/// program (remote values, file names, data) goes through this before it reaches JSON, logs or labels.
inline std::string SanitizeUtf8(std::string_view text) {
  std::size_t bad = FirstBadUtf8(text);
  if (bad == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, bad));
  std::size_t i = bad;
  while (i < text.size()) {
    char32_t cp = 0;
    std::size_t n = 0;
    if (DecodeUtf8At(text, i, cp, n)) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

}  // namespace engine
