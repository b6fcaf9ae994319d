// What a streamed sound needs to know before it plays: the length of a WAV
// file, read from its header alone. The samples stay in the file; the back
// end reads them as they sound (the music).
#pragma once

#include <string>

namespace engine {

struct WavStreamInfo {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  double lengthSeconds = 0;
};

// Reads the RIFF header and walks the chunks up to "data" (seeking past the
// others, never reading the samples). False, with the reason, for a file that
// is not integer PCM or whose data chunk is missing or runs past the end.
bool ReadWavStreamInfo(const std::string& path, WavStreamInfo& out, std::string& error);

}  // namespace engine
