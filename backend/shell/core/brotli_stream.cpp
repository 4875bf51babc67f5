/*
 * Decompresses one complete brotli stream held in memory, feeding it to the decoder in pieces of
 * up to 4096 bytes. The outer loop supplies input; the inner one empties the output window until
 * the decoder stops asking for room. Success needs the stream to end exactly at the last input
 * byte, and an error returns no partial output.
 */
#include "mirvane/shell/brotli_stream.h"

#include <algorithm>
#include <array>
#include <memory>

#include <brotli/decode.h>

namespace mirvane::shell {

namespace {
constexpr std::size_t kWindow = 4096;

struct DecoderFree {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
}  // namespace

Result<std::vector<std::uint8_t>> decode_brotli(std::span<const std::uint8_t> stream)
{
    std::unique_ptr<BrotliDecoderState, DecoderFree> state(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!state)
        return Error{"brotli decoder could not be created"};

    std::vector<std::uint8_t> out;
    out.reserve(stream.size());
    std::array<std::uint8_t, kWindow> window;
    std::size_t offset = 0;
    BrotliDecoderResult status = BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT;
    while (true) {
        std::size_t chunk = std::min(kWindow, stream.size() - offset);
        const std::uint8_t* next_in = stream.data() + offset;
        std::size_t avail_in = chunk;
        do {
            std::uint8_t* next_out = window.data();
            std::size_t avail_out = window.size();
            status = BrotliDecoderDecompressStream(state.get(), &avail_in, &next_in, &avail_out,
                                                   &next_out, nullptr);
            out.insert(out.end(), window.data(), next_out);
        } while (status == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
        // Bytes the decoder left unread are not counted, which is how data after the stream's end
        // shows: with 10 bytes given and 3 left, offset grows by 7.
        offset += chunk - avail_in;
        if (status == BROTLI_DECODER_RESULT_SUCCESS) {
            if (offset != stream.size())
                return Error{"trailing bytes after the brotli stream"};
            return out;
        }
        if (status == BROTLI_DECODER_RESULT_ERROR)
            return Error{BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state.get()))};
        // The decoder wants more input but none is left; empty input ends here on the first round.
        if (offset == stream.size())
            return Error{"truncated brotli stream"};
    }
}

}  // namespace mirvane::shell
