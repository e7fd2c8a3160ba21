#include "platform/base/Decompress.h"

#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// Grows the output a step at a time so that a lying stream costs no more than it delivers.
constexpr size_t kStep = 64 * 1024;

bool inflateAll(const uint8_t* data, size_t size, size_t maxOutput, std::vector<uint8_t>& out) {
    if (size > UINT_MAX) return false;
    z_stream stream{};
    // 15 window bits, +32: zlib or gzip header, detected.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    int status = Z_OK;
    while (status == Z_OK) {
        if (out.size() == maxOutput) {
            // Room for one more byte tells a stream that ends here from one that goes on.
            uint8_t probe = 0;
            stream.next_out = &probe;
            stream.avail_out = 1;
            status = inflate(&stream, Z_NO_FLUSH);
            if (stream.avail_out == 0) status = Z_BUF_ERROR;
            break;
        }
        const size_t before = out.size();
        const size_t grow = std::min(kStep, maxOutput - before);
        out.resize(before + grow);
        stream.next_out = out.data() + before;
        stream.avail_out = static_cast<uInt>(grow);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(out.size() - stream.avail_out);
        // No progress with input left means the stream is cut short.
        if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out > 0)) {
            status = Z_DATA_ERROR;
        }
    }
    const bool ok = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return ok;
}

bool zstdAll(const uint8_t* data, size_t size, size_t maxOutput, std::vector<uint8_t>& out) {
    ZSTD_DStream* stream = ZSTD_createDStream();
    if (!stream) return false;
    ZSTD_inBuffer in{data, size, 0};
    size_t status = ZSTD_initDStream(stream);
    bool ok = !ZSTD_isError(status);
    size_t lastResult = 1;  // 0 once a frame is complete
    while (ok && (in.pos < in.size || lastResult != 0)) {
        const size_t before = out.size();
        if (before == maxOutput) {
            uint8_t probe = 0;
            ZSTD_outBuffer one{&probe, 1, 0};
            lastResult = ZSTD_decompressStream(stream, &one, &in);
            ok = !ZSTD_isError(lastResult) && one.pos == 0 && lastResult == 0 && in.pos == in.size;
            break;
        }
        const size_t grow = std::min(kStep, maxOutput - before);
        out.resize(before + grow);
        ZSTD_outBuffer buffer{out.data() + before, grow, 0};
        const size_t inBefore = in.pos;
        lastResult = ZSTD_decompressStream(stream, &buffer, &in);
        out.resize(before + buffer.pos);
        if (ZSTD_isError(lastResult)) ok = false;
        // Nothing read and nothing written: the input ended inside a frame.
        else if (buffer.pos == 0 && in.pos == inBefore)
            ok = false;
    }
    ZSTD_freeDStream(stream);
    return ok && lastResult == 0 && in.pos == in.size;
}

}  // namespace

bool decompress(Compression method, const uint8_t* data, size_t size, size_t maxOutput,
                std::vector<uint8_t>& out) {
    out.clear();
    bool ok = false;
    switch (method) {
        case Compression::NONE:
            ok = size <= maxOutput;
            if (ok) out.assign(data, data + size);
            break;
        case Compression::ZLIB:
        case Compression::GZIP:
            ok = size > 0 && inflateAll(data, size, maxOutput, out);
            break;
        case Compression::ZSTD:
            ok = size > 0 && zstdAll(data, size, maxOutput, out);
            break;
    }
    if (!ok) {
        out.clear();
        out.shrink_to_fit();
    }
    return ok;
}

bool looksGzipped(const uint8_t* data, size_t size) {
    return size >= 2 && data[0] == 0x1f && data[1] == 0x8b;
}

}  // namespace platform
