/*
 * Compresses a mono Signal into Ogg Vorbis bytes held in memory. Encode sets up the libvorbis
 * state owned by Encoder, writes the three header packets, then feeds the samples in blocks and
 * calls Drain after each one. Drain carries data from analysis blocks to packets to pages, and
 * Append copies the pages to the output. The headers must come first, and the end-of-stream mark
 * must precede the last Drain and flush.
 */
#include "tools/soundgen/lib/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace soundgen {
namespace {

constexpr int kSerial = 0x52534c4e;  // any fixed number
constexpr int kBlock = 1024;         // samples handed to the encoder at a time

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

/// libvorbis's state for one stream, released on every path.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // True once dsp, block and stream are initialised; until then the destructor must not clear
    // them, as when the encoder refuses the settings.
    bool started = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (started) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    /// Moves every finished packet into pages and the pages into `out`.
    void Drain(std::vector<std::uint8_t>& out) {
        ogg_packet packet;
        ogg_page page;
        // Each loop empties one stage before the next block is taken. A page comes out only when
        // libogg considers it full enough, so leftover packets wait in the stream for a later call
        // or the final flush.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                }
            }
        }
    }
};

}  // namespace

std::vector<std::uint8_t> OggWriter::Encode(const Signal& signal, float quality,
                                            std::string* error) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, 1, signal.SampleRate(), std::clamp(quality, -0.1f, 1.0f)) !=
        0) {
        if (error != nullptr) {
            *error =
                "the Vorbis encoder refuses " + std::to_string(signal.SampleRate()) + " Hz mono";
        }
        return {};
    }
    vorbis_comment_add_tag(&e.comment, "ENCODER", "rushline-soundgen");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, kSerial);
    e.started = true;

    std::vector<std::uint8_t> out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentHeader);
    ogg_stream_packetin(&e.stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) != 0) {  // the headers get pages of their own
        Append(out, page);
    }

    const std::vector<float>& samples = signal.Samples();
    for (std::size_t at = 0; at < samples.size(); at += kBlock) {
        // The last block may be short: 2500 samples go in as 1024, 1024 and 452.
        const auto count = static_cast<int>(std::min<std::size_t>(kBlock, samples.size() - at));
        float** buffer = vorbis_analysis_buffer(&e.dsp, count);
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), count, buffer[0]);
        vorbis_analysis_wrote(&e.dsp, count);
        e.Drain(out);
    }
    // A count of zero tells libvorbis that no more input follows, so the Drain below can release
    // the samples it still holds back.
    vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
    e.Drain(out);
    while (ogg_stream_flush(&e.stream, &page) != 0) {
        Append(out, page);
    }
    return out;
}

}  // namespace soundgen
