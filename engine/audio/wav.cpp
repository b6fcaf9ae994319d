/*
 * Converts between the bytes of a WAV file and interleaved 16-bit samples. ParseWav walks the
 * chunks in file order, takes the layout from the format chunk and returns at the first data
 * chunk, so the format has to come first and whatever follows the samples is ignored. EncodeWav
 * goes the other way in memory, and WriteWavFile puts its result on disk. Numbers are read and
 * written a byte at a time, lowest first, so the host's byte order does not matter.
 */
#include "engine/audio/wav.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/regular_file.h"

namespace engine {
namespace {

// Each byte is widened to unsigned before its shift; a top byte of 0x80 or more would otherwise
// reach the sign bit of an int. The bytes 44 AC 00 00 give 0xAC44, or 44100.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters and no terminator, so "fmt " needs its trailing space.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool ParseWav(std::span<const uint8_t> bytes, WavData& out, std::string& error) {
  // The length test comes first so that both comparisons stay inside the buffer. The size field in
  // bytes 4 to 7 is not checked.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFormat = false;
  int bits = 0;
  size_t pos = 12;
  // A full chunk header must fit, which also keeps the subtraction below from wrapping. Fewer than
  // 8 leftover bytes just end the walk.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const size_t size = ReadU32(chunk + 4);
    const size_t body = pos + 8;
    if (size > bytes.size() - body) {
      error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' runs past the end of the file";
      return false;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) {
        error = "format chunk too short";
        return false;
      }
      const uint8_t* f = bytes.data() + body;
      uint16_t format = ReadU16(f);
      // The sub-format sits at offset 24, so its two bytes need a chunk of at least 26.
      if (format == kFormatExtensible && size >= 26) format = ReadU16(f + 24);  // sub-format GUID starts with the tag
      out.channels = ReadU16(f + 2);
      out.sampleRate = static_cast<int>(ReadU32(f + 4));
      bits = ReadU16(f + 14);
      if (format != kFormatPcm) {
        error = "unsupported encoding " + std::to_string(format) + " (integer PCM only)";
        return false;
      }
      if (bits != 8 && bits != 16) {
        error = "unsupported sample size of " + std::to_string(bits) + " bits (8 or 16 only)";
        return false;
      }
      // A rate too large for int has turned negative by now and is refused here too. At least one
      // channel is needed for the frame division further on.
      if (out.channels < 1 || out.channels > 8 || out.sampleRate < 1000 || out.sampleRate > 384000) {
        error = "implausible format: " + std::to_string(out.channels) + " channels at " +
                std::to_string(out.sampleRate) + " Hz";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data chunk before the format chunk";
        return false;
      }
      const size_t bytesPerSample = static_cast<size_t>(bits / 8);
      const size_t frameBytes = bytesPerSample * static_cast<size_t>(out.channels);
      // Only whole frames are kept. With 16-bit stereo a frame is 4 bytes, so 10 bytes hold 2
      // frames, giving 4 samples and dropping the last 2 bytes.
      const size_t count = (size / frameBytes) * static_cast<size_t>(out.channels);
      const uint8_t* d = bytes.data() + body;
      out.samples.resize(count);
      for (size_t i = 0; i < count; ++i) {
        if (bits == 16) {
          out.samples[i] = static_cast<int16_t>(ReadU16(d + 2 * i));
        } else {
          // Centres on zero and scales up: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
          out.samples[i] = static_cast<int16_t>((static_cast<int>(d[i]) - 128) * 256);  // 8-bit PCM is unsigned
        }
      }
      return true;
    }
    // A 5-byte chunk at 12 has its body at 20, so the next one starts at 26, not 25.
    pos = body + size + (size & 1);  // chunks are padded to an even size
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

std::vector<uint8_t> EncodeWav(const WavData& wav) {
  const uint32_t dataBytes = static_cast<uint32_t>(wav.samples.size() * 2);
  const uint16_t channels = static_cast<uint16_t>(wav.channels);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // This counts everything after the first 8 bytes: 36 of the 44 header bytes plus the samples.
  // Two samples give 40 here and 48 bytes in all.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, kFormatPcm);
  PutU16(out, channels);
  PutU32(out, static_cast<uint32_t>(wav.sampleRate));
  // Bytes per second, then bytes per frame; both must agree with the 16-bit samples. Mono at 44100
  // Hz gives 88200 and 2.
  PutU32(out, static_cast<uint32_t>(wav.sampleRate) * channels * 2);
  PutU16(out, static_cast<uint16_t>(channels * 2));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (int16_t s : wav.samples) PutU16(out, static_cast<uint16_t>(s));
  return out;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
  return ReadRegularFile(path, out, error);
}

bool WriteWavFile(const std::string& path, const WavData& wav, std::string& error) {
  const std::vector<uint8_t> bytes = EncodeWav(wav);
  // Opening truncates, so an existing file loses its contents even if the write then fails.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = std::strerror(errno);
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    error = "write error";
    return false;
  }
  return true;
}

}  // namespace engine
