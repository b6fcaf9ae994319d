/*
 * Round-trips 16-bit audio through EncodeWav and ParseWav, then feeds the parser altered copies of
 * an encoded file. The edits use fixed offsets in the encoder's 44-byte header, with the format
 * fields from 20 and the data chunk at 36. A change to that layout in EncodeWav breaks these tests
 * even if ParseWav still reads the result.
 */
#include "engine/audio/wav.h"

#include <gtest/gtest.h>

#include <cstring>

namespace engine {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Overwrites four bytes in place, lowest byte first as RIFF stores integers, so 3 becomes 3, 0, 0,
// 0. The caller makes sure at + 4 lies within the buffer.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

WavData Sample() {
  WavData w;
  w.sampleRate = 22050;
  w.channels = 2;
  w.samples = {0, 1, -1, 32767, -32768, 1234};
  return w;
}

TEST(Wav, EncodesAndParsesBack) {
  const WavData in = Sample();
  WavData out;
  std::string error;
  ASSERT_TRUE(ParseWav(EncodeWav(in), out, error)) << error;
  EXPECT_EQ(out.sampleRate, 22050);
  EXPECT_EQ(out.channels, 2);
  EXPECT_EQ(out.samples, in.samples);
  EXPECT_EQ(out.frames(), 3u);
  EXPECT_DOUBLE_EQ(out.lengthSeconds(), 3.0 / 22050);
}

TEST(Wav, SkipsOtherChunksIncludingOddSizedOnes) {
  std::vector<uint8_t> b = EncodeWav(Sample());
  // Insert a 3-byte "LIST" chunk (plus its pad byte) between "fmt " and "data".
  const std::vector<uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 36 is the 12-byte RIFF header plus the format chunk's 8-byte header and 16-byte body.
  b.insert(b.begin() + 36, extra.begin(), extra.end());
  PutU32(b, 4, static_cast<uint32_t>(b.size() - 8));
  WavData out;
  std::string error;
  ASSERT_TRUE(ParseWav(b, out, error)) << error;
  EXPECT_EQ(out.samples, Sample().samples);
}

TEST(Wav, ReadsEightBitUnsignedSamples) {
  std::vector<uint8_t> b = EncodeWav(WavData{8000, 1, {0, 0}});
  b[34] = 8;         // bits per sample
  PutU32(b, 40, 3);  // data size
  // Drops the two 16-bit zeros, 4 bytes, so that the 8-bit samples follow the header directly.
  b.resize(44);
  b.insert(b.end(), {0, 128, 255});  // -1, 0, almost +1
  WavData out;
  std::string error;
  ASSERT_TRUE(ParseWav(b, out, error)) << error;
  // Each byte becomes (value - 128) * 256, so 255 gives 127 * 256 = 32512.
  EXPECT_EQ(out.samples, (std::vector<int16_t>{-32768, 0, 32512}));
}

TEST(Wav, RefusesMalformedFilesWithAReason) {
  const std::vector<uint8_t> good = EncodeWav(Sample());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Writes the low bytes of v into a fresh copy, so patches do not add up from case to case.
  auto patched = [&](size_t at, uint32_t v, size_t width) {
    std::vector<uint8_t> b = good;
    for (size_t i = 0; i < width; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  // Keeps 6 of the 12 sample bytes while the data header still announces 12.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 50);
  // The explicit length of 20 keeps the embedded zero bytes, which would otherwise end the string.
  std::vector<uint8_t> dataFirst = Bytes(std::string_view("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20));
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  const Case cases[] = {
      {"empty", {}, "not a RIFF/WAVE file"},
      {"other container", Bytes("RIFF\x04\0\0\0AVI LIST"), "not a RIFF/WAVE file"},
      {"chunk past the end", truncated, "chunk 'data' runs past the end"},
      {"huge chunk size", patched(16, 0xFFFFFFF0u, 4), "chunk 'fmt ' runs past the end"},
      {"data before format", dataFirst, "data chunk before the format chunk"},
      {"no data", noData, "no data chunk"},
      {"float samples", patched(20, 3, 2), "unsupported encoding 3"},
      {"24-bit samples", patched(34, 24, 2), "unsupported sample size of 24 bits"},
      {"no channels", patched(22, 0, 2), "implausible format: 0 channels"},
      {"absurd rate", patched(24, 7, 4), "implausible format: 2 channels at 7 Hz"},
  };
  for (const Case& c : cases) {
    WavData out;
    std::string error;
    EXPECT_FALSE(ParseWav(c.bytes, out, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace engine
