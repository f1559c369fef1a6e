// Windows-1250, the single-byte code page of every text the game reads, and UTF-8, the encoding
// of the file system and of the window.
#pragma once

#include <string>
#include <string_view>

namespace tarnel {

// Unicode code point of a Windows-1250 byte. The five bytes the code page leaves unassigned
// (0x81 0x83 0x88 0x90 0x98) map to the C1 control of the same number, so every byte survives a
// round trip.
char32_t Cp1250ToCodePoint(unsigned char byte);

// True when the code page has a byte for the character.
bool IsInCp1250(char32_t codePoint);

std::string Cp1250ToUtf8(std::string_view cp1250);

// Characters the code page cannot hold, and malformed UTF-8, become `replacement`.
std::string Utf8ToCp1250(std::string_view utf8, char replacement = '?');

bool IsAscii(std::string_view text);

// What DecodeUtf8 gives for bytes that are not UTF-8.
inline constexpr char32_t kMalformedUtf8 = 0xFFFFFFFF;

// The code point of the UTF-8 sequence at `position`, which it moves past; kMalformedUtf8 where
// the bytes there are not the shortest encoding of a Unicode scalar value.
char32_t DecodeUtf8(std::string_view text, std::size_t& position);

// Appends the UTF-8 encoding of a Unicode scalar value.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace tarnel
