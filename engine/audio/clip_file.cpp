// Sound lengths from file headers: WAV (RIFF chunks) and OGG (Vorbis or Opus, from the last
// page's granule position). Only headers are read; files may be large.
#include <array>
#include <cstring>
#include <fstream>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {

// These helpers read little-endian values byte by byte, so neither alignment nor the host's byte
// order matters. The top byte is widened before its shift, because 0x80 or more shifted by 24 does
// not fit an int.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint64_t U64(const std::uint8_t* p) { return U32(p) | (std::uint64_t(U32(p + 4)) << 32); }

// Clears the stream state first, because a read that ran into the end leaves fail bits that would
// make the next read fail too. True only when all n bytes arrived; after a short read `out` may be
// partly filled.
bool ReadAt(std::ifstream& in, std::uint64_t at, void* out, size_t n) {
    in.clear();
    in.seekg(std::streamoff(at));
    in.read(static_cast<char*>(out), std::streamsize(n));
    return size_t(in.gcount()) == n;
}

// Walks the chunks from byte 12, just past the RIFF/WAVE header. The length is frames divided by
// rate: 88200 data bytes in blocks of 4 are 22050 frames, which at 22050 Hz last 1 second. `out`
// is written only after the checks have passed.
bool ReadWav(std::ifstream& in, std::uint64_t fileSize, ClipFileInfo& out, std::string& error) {
    std::uint64_t pos = 12;
    bool haveFmt = false, haveData = false, haveFact = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0;
    std::uint32_t rate = 0, dataSize = 0, factFrames = 0;
    // Room for a whole chunk header is required here, so `fileSize - body` below cannot wrap. The
    // position has 64 bits, so adding a 32-bit chunk size to it does not overflow.
    while (pos + 8 <= fileSize) {
        std::uint8_t h[8];
        if (!ReadAt(in, pos, h, 8)) break;
        const std::uint32_t size = U32(h + 4);
        const std::uint64_t body = pos + 8;
        if (std::memcmp(h, "fmt ", 4) == 0) {
            std::uint8_t f[16];
            if (size < 16 || !ReadAt(in, body, f, 16)) { error = "broken WAV header: short format chunk"; return false; }
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            haveFmt = true;
        } else if (std::memcmp(h, "fact", 4) == 0 && size >= 4) {
            std::uint8_t f[4];
            if (ReadAt(in, body, f, 4)) { factFrames = U32(f); haveFact = true; }
        } else if (std::memcmp(h, "data", 4) == 0) {
            // Streamed files may give a size past the end; what is there is what plays.
            dataSize = std::uint32_t(std::min<std::uint64_t>(size, fileSize - body));
            haveData = true;
        }
        // Stops at the later of the two chunks, so a fact chunk is used only if it comes before
        // that point.
        if (haveFmt && haveData) break;
        // Chunks are padded to an even length and the pad byte is not counted in the size: a body
        // at 20 with size 5 puts the next chunk at 26.
        pos = body + size + (size & 1);
    }
    if (!haveFmt) { error = "broken WAV header: no format chunk"; return false; }
    if (!haveData) { error = "broken WAV header: no data chunk"; return false; }
    if (rate == 0 || channels == 0 || blockAlign == 0) { error = "broken WAV header: zero rate, channels or block size"; return false; }
    // These formats get their frames from the data size even when there is a fact chunk; others do
    // so only without one. The division is between integers, so a partial block at the end is not
    // counted.
    const bool pcm = format == 1 || format == 3 || format == 0xFFFE;
    out.format = ClipFileInfo::Format::Wav;
    out.sampleRate = int(rate);
    out.channels = channels;
    // Compressed formats count their frames in the fact chunk; blocks do not map to frames.
    const double frames = !pcm && haveFact ? double(factFrames) : double(dataSize / blockAlign);
    out.length = frames / rate;
    return true;
}

// One OGG page header at `at`: granule position, stream serial, and where the page ends.
struct OggPage {
    std::uint64_t granule = 0;
    std::uint32_t serial = 0;
    std::uint64_t bodyStart = 0;
    std::uint64_t bodySize = 0;
};

// Reads the fixed 27 bytes and then the segment table. The body size is the sum of the table's
// entries: segments of 255, 255 and 10 give 520 bytes, starting 30 bytes after `at`.
bool ReadOggPage(std::ifstream& in, std::uint64_t at, OggPage& page) {
    std::uint8_t h[27];
    if (!ReadAt(in, at, h, 27) || std::memcmp(h, "OggS", 4) != 0 || h[4] != 0) return false;
    page.granule = U64(h + 6);
    page.serial = U32(h + 14);
    const int segments = h[26];
    std::array<std::uint8_t, 255> lacing{};
    if (segments > 0 && !ReadAt(in, at + 27, lacing.data(), size_t(segments))) return false;
    page.bodyStart = at + 27 + std::uint64_t(segments);
    page.bodySize = 0;
    for (int i = 0; i < segments; ++i) page.bodySize += lacing[size_t(i)];
    return true;
}

// Takes codec, channels and rate from the first page, then the sample count from the last usable
// page with the same serial. `out` may already be partly filled when a later step fails, so go by
// the result.
bool ReadOgg(std::ifstream& in, std::uint64_t fileSize, ClipFileInfo& out, std::string& error) {
    OggPage first;
    if (!ReadOggPage(in, 0, first)) { error = "broken OGG file: bad first page"; return false; }
    std::uint8_t id[19] = {};
    // A shorter first page is read as far as it goes, and the size tests below decide whether that
    // is enough for either codec.
    const size_t idSize = size_t(std::min<std::uint64_t>(first.bodySize, sizeof id));
    if (!ReadAt(in, first.bodyStart, id, idSize)) { error = "broken OGG file: short first page"; return false; }
    std::uint64_t preSkip = 0;
    if (idSize >= 16 && id[0] == 1 && std::memcmp(id + 1, "vorbis", 6) == 0) {
        out.format = ClipFileInfo::Format::OggVorbis;
        out.channels = id[11];
        out.sampleRate = int(U32(id + 12));
    } else if (idSize >= 12 && std::memcmp(id, "OpusHead", 8) == 0) {
        // Opus granules always count 48 kHz samples.
        out.format = ClipFileInfo::Format::OggOpus;
        out.channels = id[9];
        out.sampleRate = 48000;
        preSkip = U16(id + 10);
    } else {
        error = "OGG file holds neither Vorbis nor Opus sound";
        return false;
    }
    if (out.sampleRate <= 0 || out.channels == 0) { error = "broken OGG file: zero rate or channels"; return false; }

    // The last page of the stream carries the total sample count. Search backwards from the end.
    const std::uint64_t window = std::min<std::uint64_t>(fileSize, 1 << 16);
    std::vector<std::uint8_t> tail(static_cast<size_t>(window));
    if (!ReadAt(in, fileSize - window, tail.data(), tail.size())) { error = "OGG file cannot be read"; return false; }
    // `i` starts one past the last offset where a 27-byte header fits, and the condition steps it
    // down before use: a tail of 100 bytes is tried from 73 to 0. A tail under 27 bytes skips the
    // loop.
    for (size_t i = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; i-- > 0;) {
        if (std::memcmp(&tail[i], "OggS", 4) != 0) continue;
        OggPage page;
        // The four letters may also turn up inside packet data, so a match counts only if it
        // parses as a page of the first page's stream.
        if (!ReadOggPage(in, fileSize - window + i, page) || page.serial != first.serial) continue;
        if (page.granule == ~std::uint64_t(0)) continue;  // no packet ends on this page
        // A granule at or below the pre-skip gives 0 instead of wrapping. For Opus, granule 48312
        // with a pre-skip of 312 leaves 48000 samples, 1 second.
        const std::uint64_t samples = page.granule > preSkip ? page.granule - preSkip : 0;
        out.length = double(samples) / out.sampleRate;
        return true;
    }
    error = "broken OGG file: no final page with a sample count";
    return false;
}

}  // namespace

// Chooses the reader by the file's first bytes, not its extension. The readers give only the
// reason for a failure and the path is put in front here; on success `error` is left alone.
bool AudioClips::ReadFileInfo(const std::filesystem::path& file, ClipFileInfo& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) { error = file.string() + ": cannot be read"; return false; }
    in.seekg(0, std::ios::end);
    const std::uint64_t size = std::uint64_t(in.tellg());
    std::uint8_t magic[12] = {};
    bool ok = false;
    std::string why;
    // The OGG test below looks at the bytes this read fills in, so this test has to come first.
    if (size >= 12 && ReadAt(in, 0, magic, 12) && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
        ok = ReadWav(in, size, out, why);
    else if (size >= 4 && std::memcmp(magic, "OggS", 4) == 0)
        ok = ReadOgg(in, size, out, why);
    else
        why = "not a WAV or OGG sound file";
    if (!ok) error = file.string() + ": " + why;
    return ok;
}

}  // namespace engine
