// A streamed sound's length from the WAV header alone, and the files that
// cannot be streamed.
#include "engine/audio/wav_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/wav.h"

namespace engine {
namespace {

// Writes each test's files to a temporary directory named after the process, so test processes
// running side by side do not share files.
class WavStreamTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the path is handed to a reader. Writing the same name again replaces the old
    // contents.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quorl-wav-stream-" + std::to_string(::getpid()));
};

TEST_F(WavStreamTest, TheHeaderGivesTheLengthOfTheSamplesForEveryLayout) {
  for (const int channels : {1, 2}) {
    for (const int rate : {22050, 44100}) {
      SCOPED_TRACE(std::to_string(channels) + " channel(s) at " + std::to_string(rate) + " Hz");
      WavData wav;
      wav.channels = channels;
      wav.sampleRate = rate;
      // The integer division comes first, which keeps the frames whole: 22050 / 4 is 5512, so
      // stereo gets 11024 samples. That is slightly under 0.25 s, which is why the expected length
      // comes from the WavData itself.
      wav.samples.assign(static_cast<size_t>(rate / 4 * channels), 100);  // a quarter second
      const std::string path = Write("tone.wav", EncodeWav(wav));
      WavStreamInfo info;
      std::string error;
      ASSERT_TRUE(ReadWavStreamInfo(path, info, error)) << error;
      EXPECT_EQ(info.channels, channels);
      EXPECT_EQ(info.sampleRate, rate);
      EXPECT_EQ(info.bitsPerSample, 16);
      EXPECT_NEAR(info.lengthSeconds, wav.lengthSeconds(), 1e-9);
    }
  }
}

TEST_F(WavStreamTest, AFileThatCannotBeStreamedIsRefusedWithTheReason) {
  WavData wav;
  wav.samples.assign(1000, 7);
  const std::vector<uint8_t> good = EncodeWav(wav);
  // The header still claims 2000 data bytes from offset 44, but the file is now 2034 bytes long
  // instead of 2044.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 10);
  std::vector<uint8_t> notWave = good;
  // Byte 8 is the first letter of "WAVE"; "RIFF" stays intact, so the second half of the signature
  // check is what refuses it.
  notWave[8] = 'X';
  std::vector<uint8_t> floatFormat = good;
  // The format chunk's body starts at 12 + 8 = 20, so this is the low byte of the encoding tag.
  // The high byte is already 0.
  floatFormat[20] = 3;  // IEEE float
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Each case has a single defect, so the reason shows which check refused it. The empty file
  // fails the first 12-byte read and shares the signature's message.
  for (const Case& c :
       {Case{"truncated.wav", truncated, "a chunk runs past the end of the file"},
        Case{"notwave.wav", notWave, "not a RIFF/WAVE file"}, Case{"float.wav", floatFormat, "not integer PCM"},
        Case{"empty.wav", {}, "not a RIFF/WAVE file"}}) {
    SCOPED_TRACE(c.name);
    WavStreamInfo info;
    std::string error;
    EXPECT_FALSE(ReadWavStreamInfo(Write(c.name, c.bytes), info, error));
    EXPECT_EQ(error, c.reason);
  }
  WavStreamInfo info;
  std::string error;
  // This name was never written, so the failure comes from opening and not from the contents.
  EXPECT_FALSE(ReadWavStreamInfo((dir / "missing.wav").string(), info, error));
  EXPECT_EQ(error, "cannot open the file");
}

}  // namespace
}  // namespace engine
