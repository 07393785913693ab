/*
 * Encodes a stereo buffer held in memory into an Ogg Vorbis file. The encoder is set up for
 * variable bit rate at the given quality, and loop tags are added only when the loop has frames.
 * The three header packets are flushed onto their own pages first. The audio is then fed in chunks
 * of 4096 frames, and each finished block's packets are paged out to the file until the
 * end-of-stream page appears. It returns false if the file cannot be opened or the encoder rejects
 * the settings; otherwise it returns whether the stream saw no write error.
 */
#include "tools/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Lets the unique_ptr close the file on every return, the early failures included.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// A page is its header bytes followed by its body; fwrite results go unchecked here and are caught
// once by ferror at the end.
void write_page(std::FILE* file, const ogg_page& page) {
    std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
    std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
}

}  // namespace

bool write_ogg(const std::string& path, const StereoBuffer& audio, const LoopPoints& loop, float quality) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        std::fprintf(stderr, "Unable to write %s\n", path.c_str());
        return false;
    }

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, audio.rate, quality) != 0) {
        std::fprintf(stderr, "Vorbis refused %d Hz at quality %.2f for %s\n", audio.rate, static_cast<double>(quality),
                     path.c_str());
        vorbis_info_clear(&info);
        return false;
    }

    vorbis_comment comment;
    vorbis_comment_init(&comment);
    // Keeps the text after the last '/'; with no '/', npos + 1 wraps to 0 and the whole path
    // becomes the title.
    vorbis_comment_add_tag(&comment, "TITLE", path.substr(path.find_last_of('/') + 1).c_str());
    if (loop.length > 0) {
        vorbis_comment_add_tag(&comment, "LOOPSTART", std::to_string(loop.start).c_str());
        vorbis_comment_add_tag(&comment, "LOOPLENGTH", std::to_string(loop.length).c_str());
    }

    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);

    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x47524f54);  // fixed serial: same input, same file

    // Headers must lead the stream; flushing forces them onto pages of their own before any audio
    // page.
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) write_page(file.get(), page);

    const long total = audio.frames();
    constexpr long kChunk = 4096;
    bool done = false;
    long position = 0;
    while (!done) {
        // For 10000 frames, the chunks are 4096, 4096 and 1808, then 0, which ends the stream.
        const long count = std::min(kChunk, total - position);
        if (count <= 0) {
            // The loop keeps draining after this until the page carrying end-of-stream is written.
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            // Samples interleave left and right, so frame position starts at sample position * 2.
            const float* in = audio.samples.data() + position * 2;
            for (long i = 0; i < count; ++i) {
                buffer[0][i] = in[2 * i];
                buffer[1][i] = in[2 * i + 1];
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            position += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    write_page(file.get(), page);
                    if (ogg_page_eos(&page) != 0) done = true;
                }
            }
        }
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::ferror(file.get()) == 0;
}
