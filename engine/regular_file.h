// Reading asset files that the player's device (or a hostile folder) may
// hold: only regular files are opened, so a FIFO, device or socket named like
// an asset can never block the game or the validator; the whole file is read
// with as few reads as the system allows, up to a size cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

// Assets are small; anything past this is refused rather than read.
inline constexpr size_t kMaxAssetFileBytes = 64u * 1024u * 1024u;

// True for an existing regular file (symbolic links followed).
bool IsRegularFile(const std::string& path);

// Reads the whole regular file. On failure returns false with the reason in
// `error` ("not a regular file", "larger than ...", or the system's word).
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                     size_t maxBytes = kMaxAssetFileBytes);

// Moves a file the game cannot use out of the way, so it is kept for a look
// and a fresh one can take its place: renames it to
// `path.corrupt-<unix time>` (with "-2", "-3", ... when that name is taken).
// Returns the new name, or "" with the reason in `error` when it stays.
std::string MoveFileAside(const std::string& path, std::error_code& error);

}  // namespace engine
