/*
 * Works out how long a WAV file plays without loading its samples. It hops from one chunk header
 * to the next by seeking, so the work grows with the number of chunks and not with the length of
 * the sound. The format chunk has to come before the data chunk, because the length is the data
 * size divided by the bytes per frame and the rate.
 */
#include "engine/audio/wav_stream.h"

#include <cstdint>
#include <fstream>

namespace engine {

namespace {

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string& error, const char* why) {
  error = why;
  return false;
}

}  // namespace

bool ReadWavStreamInfo(const std::string& path, WavStreamInfo& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot open the file");
  in.seekg(0, std::ios::end);
  // Seeking past the end of a file need not fail, so each chunk's claimed size is compared with
  // this instead.
  const std::streamoff fileSize = in.tellg();
  in.seekg(0);
  uint8_t riff[12];
  // The tags are compared as little-endian numbers, so the first letter is the lowest byte: 'R' is
  // the 52 in 0x46464952.
  if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || U32(riff) != 0x46464952u /* RIFF */ ||
      U32(riff + 8) != 0x45564157u /* WAVE */)
    return Fail(error, "not a RIFF/WAVE file");

  bool haveFormat = false;
  std::streamoff at = 12;
  for (;;) {
    uint8_t header[8];
    // An absolute seek, so it does not matter how much of the previous chunk's body was read.
    in.seekg(at);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return Fail(error, "no data chunk");
    const uint32_t id = U32(header);
    const uint32_t size = U32(header + 4);
    const std::streamoff body = at + 8;
    if (body + static_cast<std::streamoff>(size) > fileSize)
      return Fail(error, "a chunk runs past the end of the file");
    if (id == 0x20746d66u /* "fmt " */) {
      uint8_t fmt[16];
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt))
        return Fail(error, "the format chunk is too short");
      if (U16(fmt) != 1) return Fail(error, "not integer PCM");
      out.channels = U16(fmt + 2);
      out.sampleRate = static_cast<int>(U32(fmt + 4));
      out.bitsPerSample = U16(fmt + 14);
      // These checks also keep the divisors below above zero.
      if (out.channels <= 0 || out.sampleRate <= 0 || (out.bitsPerSample != 8 && out.bitsPerSample != 16))
        return Fail(error, "an unsupported channel count, rate or sample size");
      haveFormat = true;
    } else if (id == 0x61746164u /* "data" */) {
      if (!haveFormat) return Fail(error, "the data chunk comes before the format");
      const double frameBytes = static_cast<double>(out.channels) * (out.bitsPerSample / 8);
      // 88200 bytes of 16-bit mono at 44100 Hz are 44100 frames, or 1 second. A partial last frame
      // counts as a fraction here, while ParseWav drops it.
      out.lengthSeconds = static_cast<double>(size) / frameBytes / out.sampleRate;
      return true;
    }
    at = body + static_cast<std::streamoff>(size) + (size & 1);  // chunks are padded to even sizes
  }
}

}  // namespace engine
