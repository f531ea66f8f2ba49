#pragma once
// UTF-8 decoding for laying text out: bad bytes become U+FFFD one byte at a time, so a broken string still
// shows every good character around the damage.

#include <cstddef>
#include <string_view>

namespace engine::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// The code point starting at text[pos], advancing pos past it; U+FFFD (advancing one byte) for a stray
/// continuation byte, a truncated or overlong sequence, a surrogate or a value above U+10FFFF.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

}  // namespace engine::text
