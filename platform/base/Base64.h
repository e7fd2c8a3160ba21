#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Standard base64 (RFC 4648 alphabet). Whitespace anywhere is skipped, as editors wrap long
// runs; '=' padding may only end the text. Anything else fails and leaves `out` empty.
bool base64Decode(std::string_view text, std::vector<uint8_t>& out);
// The same alphabet, padded, without line breaks.
std::string base64Encode(const std::vector<uint8_t>& data);

}  // namespace platform
