// Clip lengths from WAV and OGG headers, the clip catalogue, and the sounds folder.
#include <unistd.h>

#include <fstream>

#include "audio_test_support.h"

namespace audio_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Shifts the low byte out first, so the result is little-endian on any host: 0x01020304 is stored
// as 04 03 02 01. RIFF and Ogg both store their numbers this way.
void Put32(Bytes& b, std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i))); }
void Put16(Bytes& b, std::uint16_t v) { b.push_back(std::uint8_t(v)); b.push_back(std::uint8_t(v >> 8)); }
void Put64(Bytes& b, std::uint64_t v) { Put32(b, std::uint32_t(v)); Put32(b, std::uint32_t(v >> 32)); }
void Tag(Bytes& b, const char* t) { for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i])); }
// RIFF chunks start on even offsets. An odd body gets one zero byte after it that the size field
// does not count: 7 bytes of LIST are written with size 7 but take up 8.
void Chunk(Bytes& b, const char* id, const Bytes& body) {
    Tag(b, id);
    Put32(b, std::uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}
Bytes Fmt(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint16_t align = 0) {
    Bytes f;
    // Zero means "work it out": 2 channels of 16 bits give 4 bytes a frame. That fails for 4-bit
    // compressed audio, where 1 * 4 / 8 is 0 in whole numbers, so that case passes its block size
    // itself.
    if (align == 0) align = std::uint16_t(channels * bits / 8);
    Put16(f, format); Put16(f, channels); Put32(f, rate); Put32(f, rate * align); Put16(f, align); Put16(f, bits);
    return f;
}
Bytes Riff(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    Bytes body;
    Tag(body, "WAVE");
    for (const auto& [id, b] : chunks) Chunk(body, id, b);
    Bytes out;
    Tag(out, "RIFF");
    Put32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
// Builds one page holding one whole packet. The granule is the running sample position that the
// length is read from, and the serial tells apart streams sharing a file.
Bytes OggPage(std::uint64_t granule, std::uint32_t serial, const Bytes& packet) {
    Bytes p;
    Tag(p, "OggS");
    p.push_back(0);  // version
    p.push_back(0);  // header type
    Put64(p, granule);
    Put32(p, serial);
    Put32(p, 0);  // sequence
    Put32(p, 0);  // checksum (not checked by the length reader)
    std::vector<std::uint8_t> lacing;
    size_t left = packet.size();
    // A packet's size is written as a run of 255s closed by a smaller value: 300 becomes 255, 45,
    // and exactly 255 becomes 255, 0. The count of entries must fit in one byte, so a packet can
    // be at most 65024 bytes here.
    while (left >= 255) { lacing.push_back(255); left -= 255; }
    lacing.push_back(std::uint8_t(left));
    p.push_back(std::uint8_t(lacing.size()));
    p.insert(p.end(), lacing.begin(), lacing.end());
    p.insert(p.end(), packet.begin(), packet.end());
    return p;
}
// Comes to 30 bytes, the same size as the packet of 'z' in the refusal test, so there it is the
// content and not the size that differs.
Bytes VorbisId(std::uint8_t channels, std::uint32_t rate) {
    Bytes b{1, 'v', 'o', 'r', 'b', 'i', 's'};
    Put32(b, 0);
    b.push_back(channels);
    Put32(b, rate);
    for (int i = 0; i < 12; ++i) b.push_back(0);
    b.push_back(0xB8);
    b.push_back(1);
    return b;
}
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Gives each test its own asset folder. The test name and process id in the path keep tests
// running in parallel from sharing files, and the destructor removes the folder even when an
// ASSERT has left the test body early.
class ClipFiles : public AudioFixture {
protected:
    ClipFiles() {
        dir = fs::temp_directory_path() /
              ("dh_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        fs::create_directories(dir / "sounds");
        audio().SetAssetFolder(dir);
    }
    ~ClipFiles() override { fs::remove_all(dir); }
    fs::path Write(const std::string& rel, const Bytes& bytes) {
        fs::path p = dir / rel;
        // Needed for names with a subfolder, such as sounds/steps/wood.wav: opening a stream for
        // writing does not create folders.
        fs::create_directories(p.parent_path());
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the caller hands the path to a reader. Opening it also truncates, which lets the
        // tables below reuse one file name.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }
    fs::path WriteText(const std::string& rel, const std::string& text) {
        return Write(rel, Bytes(text.begin(), text.end()));
    }
    fs::path dir;
};

TEST_F(ClipFiles, LengthsFromFileHeaders) {
    struct Case {
        const char* what;
        Bytes file;
        double length;
        int rate;
        int channels;
    };
    // One second of 16-bit stereo: 44100 frames of 4 bytes.
    const Bytes stereoSecond(44100 * 4, 0);
    Bytes streamed = Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", Bytes(4000, 0x80)}});
    // The data size sits at offset 40: 12 bytes of RIFF header, 8 of chunk header, 16 of format,
    // then the 4 of the "data" tag. With the size set to 0xFFFFFFFF, the expected 0.5 s can only
    // come from the 4000 bytes present at 8000 a second.
    for (int i = 0; i < 4; ++i) streamed[40 + size_t(i)] = 0xFF;  // data size unknown while recording
    // The frame count decides the length of the compressed case: 11025 / 22050 = 0.5 s, whatever
    // its 3000 data bytes hold.
    Bytes fact;
    Put32(fact, 11025);
    // In the Ogg cases the length is the last granule of the first stream over its rate: 96000 /
    // 48000 = 2 s. A later page with serial 8 must not count, so 22050 / 44100 gives 0.5 s and not
    // 999999 / 44100. Opus subtracts its pre-skip, the bytes 0x38 0x01 = 312, from 48312 to leave
    // 48000 samples, or 1 s.
    const std::vector<Case> cases = {
        {"generated mono", AudioClips::EncodeWav(std::vector<std::int16_t>(11025), 22050), 0.5, 22050, 1},
        {"stereo with an odd-sized chunk first", Riff({{"fmt ", Fmt(1, 2, 44100, 16)}, {"LIST", Bytes(7, 'x')}, {"data", stereoSecond}}), 1.0, 44100, 2},
        {"streamed data size", streamed, 0.5, 8000, 1},
        {"compressed with a frame count", Riff({{"fmt ", Fmt(2, 1, 22050, 4, 256)}, {"fact", fact}, {"data", Bytes(3000, 0)}}), 0.5, 22050, 1},
        {"vorbis", Concat({OggPage(0, 7, VorbisId(2, 48000)), OggPage(48000, 7, Bytes(300, 0)), OggPage(96000, 7, Bytes(10, 0))}), 2.0, 48000, 2},
        {"vorbis, a second stream's page last", Concat({OggPage(0, 7, VorbisId(1, 44100)), OggPage(22050, 7, Bytes(10, 0)), OggPage(999999, 8, Bytes(10, 0))}), 0.5, 44100, 1},
        {"opus with pre-skip", Concat({OggPage(0, 3, Bytes{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1, 0x38, 0x01, 0x80, 0xBB, 0, 0, 0, 0, 0}), OggPage(48000 + 312, 3, Bytes(20, 0))}), 1.0, 48000, 1},
    };
    for (const Case& c : cases) {
        // The .bin name says nothing about the format, so the reader has to tell WAV from OGG by
        // content.
        const fs::path p = Write("sounds/case.bin", c.file);
        ClipFileInfo info;
        std::string error;
        ASSERT_TRUE(AudioClips::ReadFileInfo(p, info, error)) << c.what << ": " << error;
        EXPECT_NEAR(info.length, c.length, 1e-9) << c.what;
        EXPECT_EQ(info.sampleRate, c.rate) << c.what;
        EXPECT_EQ(info.channels, c.channels) << c.what;
    }
}

TEST_F(ClipFiles, BrokenFilesAreRefusedWithTheReason) {
    struct Case { const char* what; Bytes file; const char* reason; };
    // Half the 16 bytes that Fmt writes, so the fields run out before the chunk is complete.
    Bytes truncatedFmt = Riff({{"fmt ", Bytes(8, 0)}});
    const Bytes page = OggPage(0, 1, VorbisId(1, 8000));
    // Twenty bytes end inside the first page's own header, midway through the sequence number and
    // before the lacing table.
    const Bytes cutPage(page.begin(), page.begin() + 20);
    const std::vector<Case> cases = {
        {"empty", {}, "not a WAV or OGG"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV or OGG"},
        {"no data", Riff({{"fmt ", Fmt(1, 1, 8000, 8)}}), "no data chunk"},
        {"no format", Riff({{"data", Bytes(10, 0)}}), "no format chunk"},
        {"short format", truncatedFmt, "short format chunk"},
        {"zero rate", Riff({{"fmt ", Fmt(1, 1, 0, 8)}, {"data", Bytes(10, 0)}}), "zero rate"},
        {"ogg of another codec", OggPage(0, 1, Bytes(30, 'z')), "neither Vorbis nor Opus"},
        {"ogg cut after its first page", cutPage, "bad first page"},
    };
    for (const Case& c : cases) {
        const fs::path p = Write("sounds/bad.bin", c.file);
        ClipFileInfo info;
        std::string error;
        EXPECT_FALSE(AudioClips::ReadFileInfo(p, info, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // The path has to be in the message as well as the reason, so that whoever reads it knows
        // which file to mend.
        EXPECT_NE(error.find(p.string()), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    ClipFileInfo info;
    EXPECT_FALSE(AudioClips::ReadFileInfo(dir / "none.wav", info, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST_F(ClipFiles, ClipsLoadFromTheSoundsFolderByName) {
    Write("sounds/steps/wood.wav", AudioClips::EncodeWav(std::vector<std::int16_t>(4000), 8000));
    auto c = audio().LoadClip("steps/wood");
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->length, 0.5);
    // Compares pointers, not contents: the lookup must return the very object that was loaded.
    EXPECT_EQ(audio().FindClip("steps/wood"), c);  // loaded once, then held

    AudioSource& ch = Channel("A", "steps/wood");
    ch.Play();
    // Three of the four frames that 0.5 s takes; the next step of one frame lands exactly on the
    // clip's end.
    Seconds(0.375f);
    EXPECT_TRUE(ch.isPlaying());
    Seconds(0.125f);
    EXPECT_FALSE(ch.isPlaying());
}

TEST_F(ClipFiles, NamesThatLeaveTheSoundsFolderAreRefused) {
    WriteText("secret.wav", "x");
    // In order: a step to the parent, an absolute path, a climb out after entering a subfolder, a
    // backslash, a colon, an empty segment and an empty name.
    for (const char* name : {"../secret", "/etc/passwd", "a/../../secret", "a\\b", "c:x", "a//b", ""}) {
        // Cleared each round, so the error found below was logged for this name and not for an
        // earlier one.
        world.log().Clear();
        EXPECT_EQ(audio().LoadClip(name), nullptr) << name;
        EXPECT_TRUE(world.log().Contains("Audio clip", "error")) << name;
    }
}

TEST_F(ClipFiles, CatalogueDescribesFileAndGeneratedClips) {
    Write("sounds/door.wav", AudioClips::EncodeWav(std::vector<std::int16_t>(8000), 8000));
    WriteText("sounds/clips.json", R"({
        // sounds the game plays
        "clips": [
            { "name": "DoorOpen", "file": "door.wav" },
            { "name": "ButtonClick", "generate": "tone", "seconds": 0.08, "frequency": 880, "gain": 0.4 },
            { "name": "Wispering", "generate": "noise", "seconds": 1.5 } ] })");
    auto door = audio().LoadClip("DoorOpen");  // the catalogue is read on the first lookup
    ASSERT_TRUE(door);
    EXPECT_DOUBLE_EQ(door->length, 1.0);
    auto click = audio().FindClip("ButtonClick");
    ASSERT_TRUE(click);
    // Checked before the recipe is dereferenced below.
    ASSERT_TRUE(click->generated());
    EXPECT_DOUBLE_EQ(click->length, 0.08);
    EXPECT_FLOAT_EQ(click->recipe->frequency, 880);
    EXPECT_EQ(audio().FindClip("Wispering")->recipe->wave, ClipRecipe::Wave::Noise);
}

// The backend makes every catalogue clip ready as the catalogue is read, not at its first play.
TEST_F(ClipFiles, CatalogueClipsArePreparedWhenRead) {
    auto backend = std::make_unique<audio_test::RecordingBackend>();
    auto* seen = backend.get();
    // Has to come before the first LoadClip, which reads the catalogue and so triggers the Prepare
    // calls. The raw pointer was kept because the move gives up ownership.
    audio().SetBackend(std::move(backend));
    WriteText("sounds/clips.json", R"({ "clips": [
            { "name": "ButtonClick", "generate": "tone", "seconds": 0.08 },
            { "name": "Wispering", "generate": "noise", "seconds": 1.5 } ] })");
    ASSERT_TRUE(audio().LoadClip("Wispering"));
    // Only "Wispering" was asked for, yet both clips are prepared, in catalogue order and without
    // a voice being started.
    EXPECT_EQ(seen->prepared, (std::vector<std::string>{"ButtonClick", "Wispering"}));
    EXPECT_TRUE(seen->voices.empty());
}

TEST_F(ClipFiles, BrokenCatalogueReportsEveryErrorAndRegistersNothing) {
    WriteText("sounds/clips.json", R"({ "clips": [
        { "name": "Good", "generate": "tone", "seconds": 1 },
        { "name": "NoLength", "generate": "tone" },
        { "name": "Escapes", "file": "../../outside.wav" },
        { "name": "Missing", "file": "missing.wav" },
        { "name": "Good", "generate": "noise", "seconds": 1 },
        { "name": "Both", "file": "x.wav", "generate": "tone", "seconds": 1 },
        { "name": "Typo", "generate": "tone", "secs": 1 },
        { "name": "Wave", "generate": "square", "seconds": 1 } ] })");
    // Seven of the eight rows are wrong, each in its own way, and one message is expected for each
    // in row order. Row 4 is well formed in itself and fails only because row 0 has the same name.
    const auto errors = audio().LoadCatalogue(dir / "sounds" / "clips.json");
    const std::vector<std::string> expected = {
        "/clips/1/seconds: a generated clip needs",
        "/clips/2/file: file \"../../outside.wav\" must be a relative path",
        "/clips/3/file: ",
        "/clips/4/name: clip \"Good\" is listed twice",
        "/clips/5: a clip has either",
        "/clips/6/secs: unknown clip key",
        "/clips/7/generate: \"generate\" is \"tone\" or \"noise\"",
    };
    ASSERT_EQ(errors.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the catalogue's path.
        EXPECT_EQ(errors[i].rfind((dir / "sounds" / "clips.json").string(), 0), 0u) << errors[i];
    }
    // Row 0 is valid, but a catalogue with any error registers none of its clips.
    EXPECT_EQ(audio().FindClip("Good"), nullptr);

    // The comma before the closing brace is a JSON syntax error. Nothing can be checked row by row
    // then, so one message giving the line is expected.
    WriteText("sounds/clips.json", "{ \"clips\": [ { \"name\": \"A\", } ] }");
    const auto syntax = audio().LoadCatalogue(dir / "sounds" / "clips.json");
    ASSERT_EQ(syntax.size(), 1u);
    EXPECT_NE(syntax[0].find("line 1"), std::string::npos) << syntax[0];
}

TEST(ClipSynthesis, GeneratedClipsGiveRepeatableSamplesOfTheirLength) {
    auto tone = AudioClips::Generate("Beep", 0.5, {ClipRecipe::Wave::Tone, 440, 0.5f});
    auto noise = AudioClips::Generate("Hiss", 0.25, {ClipRecipe::Wave::Noise});
    const auto t = AudioClips::Synthesize(*tone, 8000);
    ASSERT_EQ(t.size(), 4000u);
    int peak = 0;
    for (auto s : t) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 15000);
    // Half of full scale is 32767 * 0.5 = 16383.5, which rounds up to 16384 at most. The lower
    // bound above shows that the tone really gets near its gain.
    EXPECT_LE(peak, 16384);  // gain 0.5
    EXPECT_EQ(t.front(), 0);  // faded in: no click
    // Noise has to come out the same on each call, so it cannot depend on random state left over
    // from the one before.
    EXPECT_EQ(AudioClips::Synthesize(*noise, 8000), AudioClips::Synthesize(*noise, 8000));
    EXPECT_EQ(AudioClips::Synthesize(*noise, 8000).size(), 2000u);
    // A negative length is taken as zero.
    EXPECT_DOUBLE_EQ(AudioClips::Generate("Bad", -1)->length, 0.0);
}

}  // namespace
}  // namespace audio_test
