/*
 * Recognises WAV and OGG files by their first bytes and works out their length from headers alone.
 * ReadSoundFileInfo measures the file, checks the magic and passes the open stream to ReadWav,
 * which walks the chunks from just behind the magic, or to ReadOgg, which rewinds and then
 * searches the end of the file. Failures come back as a problem text with ok left false.
 */
#include "engine/audio/SoundFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine::audio_detail {

namespace {

// Assembles little-endian bytes one at a time, so host byte order and alignment do not matter: 44
// AC (hex) gives 0xAC44 = 44100.
std::uint32_t U16(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t U32(const unsigned char* p) {
    return U16(p) | U16(p + 2) << 16;
}
std::int64_t I64(const unsigned char* p) {
    return std::int64_t(std::uint64_t(U32(p)) | std::uint64_t(U32(p + 4)) << 32);
}

SoundFileInfo Failed(std::string problem) {
    SoundFileInfo info;
    info.problem = std::move(problem);
    return info;
}

// The chunks after "RIFF....WAVE": "fmt " gives the bytes per second, "data" the sound's size.
SoundFileInfo ReadWav(std::ifstream& in, std::uint64_t fileSize) {
    std::uint32_t bytesPerSecond = 0;
    unsigned char head[8];
    while (in.read(reinterpret_cast<char*>(head), 8)) {
        const std::uint32_t size = U32(head + 4);
        // Remembered because the format branch reads on into the chunk; the seek below has to
        // count from the start of its contents.
        const std::uint64_t at = std::uint64_t(in.tellg());
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return Failed("its WAV format header is cut short");
            bytesPerSecond = U32(fmt + 8);
        } else if (std::memcmp(head, "data", 4) == 0) {
            // The format chunk has to come before the data; this also keeps the division below
            // from dividing by zero.
            if (bytesPerSecond == 0) return Failed("its WAV header gives no sound format");
            SoundFileInfo info;
            info.ok = true;
            // The stated size may exceed what the file holds, so it is limited to the bytes left:
            // with 176400 remaining at 176400 per second, a size of 0xFFFFFFFF still gives 1
            // second.
            const std::uint64_t bytes = std::min<std::uint64_t>(size, fileSize - at);
            info.seconds = float(double(bytes) / bytesPerSecond);
            return info;
        }
        // Chunks are padded to even length, so a size of 5 skips 6 bytes. A seek past the end
        // makes the next read fail, which ends the loop.
        in.seekg(std::streamoff(at + size + (size & 1u)));
    }
    return Failed("its WAV file holds no sound data");
}

// The first page names the codec and its rate; the last page's granule position is the
// number of samples (at 48 kHz for Opus, less its pre-skip).
SoundFileInfo ReadOgg(std::ifstream& in, std::uint64_t fileSize) {
    unsigned char page[27 + 255];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(page), 27) || page[4] != 0)
        return Failed("its OGG page header is damaged");
    // Identifies this logical stream, so that the search for the last page can pass over pages of
    // others.
    const std::uint32_t serial = U32(page + 14);
    const int segments = page[26];
    unsigned char packet[19];
    // The segment table varies in length and has to be consumed before the first packet can be
    // read.
    if (!in.read(reinterpret_cast<char*>(page + 27), segments) ||
        !in.read(reinterpret_cast<char*>(packet), sizeof packet))
        return Failed("its OGG stream is cut short");
    double rate = 0.0;
    std::int64_t skip = 0;
    if (std::memcmp(packet, "\x01vorbis", 7) == 0) {
        rate = U32(packet + 12);
    } else if (std::memcmp(packet, "OpusHead", 8) == 0) {
        rate = 48000.0;
        skip = U16(packet + 10);
    } else {
        return Failed("its OGG stream holds neither Vorbis nor Opus sound");
    }
    if (rate <= 0.0) return Failed("its OGG stream gives no sample rate");

    SoundFileInfo info;
    // From here on the file counts as playable; if no usable last page is found, only the length
    // stays 0.
    info.ok = true;
    // A page is at most 27 + 255 + 255 * 255 bytes, so the last one starts in this tail.
    const std::uint64_t tailSize = std::min<std::uint64_t>(fileSize, 27 + 255 + 255 * 255);
    std::vector<unsigned char> tail(tailSize);
    in.clear();
    in.seekg(std::streamoff(fileSize - tailSize));
    if (!in.read(reinterpret_cast<char*>(tail.data()), std::streamsize(tailSize))) return info;
    // Searches backwards from the last offset where a 27-byte header fits: a tail of 100 bytes
    // starts at 73. A tail shorter than 27 skips the loop, avoiding unsigned wraparound.
    for (std::size_t i = tailSize >= 27 ? tailSize - 27 + 1 : 0; i-- > 0;) {
        const unsigned char* p = tail.data() + i;
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || U32(p + 14) != serial) continue;
        const std::int64_t granule = I64(p + 6);
        if (granule < 0) continue;  // no packet ends on this page
        // For Opus, granule 480312 with a pre-skip of 312 leaves 480000 samples, 10 seconds at 48
        // kHz. A granule below the pre-skip gives 0, not a negative length.
        info.seconds = float(double(std::max<std::int64_t>(granule - skip, 0)) / rate);
        break;
    }
    return info;
}

}  // namespace

SoundFileInfo ReadSoundFileInfo(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Failed("it cannot be read");
    const auto fileSize = std::uint64_t(in.tellg());
    in.seekg(0);
    char magic[12] = {};
    in.read(magic, sizeof magic);
    if (in.gcount() == sizeof magic && std::memcmp(magic, "RIFF", 4) == 0 &&
        std::memcmp(magic + 8, "WAVE", 4) == 0)
        return ReadWav(in, fileSize);
    if (in.gcount() >= 4 && std::memcmp(magic, "OggS", 4) == 0) {
        // A file of 4 to 11 bytes has put the stream in a failed state, which would block the seek
        // in ReadOgg.
        in.clear();
        return ReadOgg(in, fileSize);
    }
    return Failed("it is neither an OGG nor a WAV file");
}

}  // namespace engine::audio_detail
