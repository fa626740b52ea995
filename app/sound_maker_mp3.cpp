/*
 * Feeds one or two float channels to LAME in blocks, gathers the MP3 bytes in a string, then
 * overwrites the start of that string with the finished information frame. The order is fixed:
 * settings, blocks, flush, and only then the frame, since its totals are known only once all the
 * audio is encoded.
 */
#include "app/sound_maker_mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace sound_maker {

namespace {

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

// `error` is written only on failure, so callers should judge by the empty result and not by
// `error` alone.
std::string encodeMp3(const std::vector<Samples>& channels, int kbps, std::string& error) {
    if (channels.empty() || channels.size() > 2 ||
        (channels.size() == 2 && channels[0].size() != channels[1].size())) {
        error = "one or two channels of one length are needed";
        return {};
    }
    // From here on, each early return closes the encoder through the deleter.
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) {
        error = "the encoder cannot start";
        return {};
    }
    const bool mono = channels.size() == 1;
    lame_set_num_channels(lame.get(), mono ? 1 : 2);
    lame_set_in_samplerate(lame.get(), kRate);
    lame_set_out_samplerate(lame.get(), kRate);
    lame_set_mode(lame.get(), mono ? MONO : JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        error = "the encoder refuses " + std::to_string(kbps) + " kbit/s";
        return {};
    }

    std::string bytes;
    constexpr int kBlock = 8192;
    // LAME's stated worst case is 1.25 bytes per sample plus 7200: 17440 bytes for a block of
    // 8192. The flush reuses the buffer and needs up to 7200.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(kBlock * 5 / 4 + 7200));
    const std::size_t frames = channels[0].size();
    for (std::size_t start = 0; start < frames; start += kBlock) {
        const int count = static_cast<int>(std::min<std::size_t>(kBlock, frames - start));
        const float* left = channels[0].data() + start;
        const float* right = mono ? left : channels[1].data() + start;
        const int written = lame_encode_buffer_ieee_float(
            lame.get(), left, right, count, buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) {
            error = "the encoder failed (" + std::to_string(written) + ")";
            return {};
        }
        bytes.append(reinterpret_cast<const char*>(buffer.data()),
                     static_cast<std::size_t>(written));
    }
    const int flushed =
        lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (flushed < 0) {
        error = "the encoder failed to flush (" + std::to_string(flushed) + ")";
        return {};
    }
    bytes.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(flushed));

    // The information frame replaces the empty frame the encoder left at the start.
    const std::size_t tag = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
    // LAME returns the size it needs, without writing, when the buffer is too small, so a tag
    // larger than the buffer must not be copied.
    if (tag == 0 || tag > buffer.size() || tag > bytes.size()) {
        error = "the encoder gave no information frame";
        return {};
    }
    std::memcpy(bytes.data(), buffer.data(), tag);
    return bytes;
}

}  // namespace sound_maker
