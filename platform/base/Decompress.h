#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class Compression { NONE, ZLIB, GZIP, ZSTD };

// Inflates the whole of `data`. Fails (and leaves `out` empty) when the stream is corrupt or cut
// short, when bytes follow its end, or when it would grow past `maxOutput` bytes: the limit is
// what keeps a small hostile file from asking for gigabytes. ZLIB and GZIP each accept the other's
// header, as some writers mix them up; ZSTD takes one or more frames.
bool decompress(Compression method, const uint8_t* data, size_t size, size_t maxOutput,
                std::vector<uint8_t>& out);

// True when `data` starts like a gzip member (a whole .tmx.gz file, say).
bool looksGzipped(const uint8_t* data, size_t size);

}  // namespace platform
