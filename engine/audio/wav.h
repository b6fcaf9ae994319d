// RIFF/WAVE files holding integer PCM: what the game's sounds are stored as.
// The parser checks every chunk size against the bytes it was given, so a
// truncated or hostile file is refused with a reason instead of read past.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct WavData {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved frames

  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  double lengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

// Reads 8- or 16-bit PCM, any channel count and rate. On failure returns false
// and says why in `error`; `out` is then unspecified.
bool ParseWav(std::span<const uint8_t> bytes, WavData& out, std::string& error);

// 16-bit PCM, canonical 44-byte header.
std::vector<uint8_t> EncodeWav(const WavData& wav);

// The whole file in one read; only a regular file is opened (see
// engine/regular_file.h), so a FIFO named like a sound never blocks.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error);
bool WriteWavFile(const std::string& path, const WavData& wav, std::string& error);

}  // namespace engine
