#include "engine/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {

namespace {

// Closes the descriptor however the read ends.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, std::string& error, size_t maxBytes) {
  out.clear();
  // Checked before opening (opening a FIFO for reading waits for a writer),
  // and again on the open descriptor, in case the name changed in between.
  if (!IsRegularFile(path)) {
    struct stat st {};
    error = stat(path.c_str(), &st) != 0 ? std::strerror(errno) : "not a regular file";
    return false;
  }
  FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0 || fstat(fd.get(), &st) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
    return false;
  }
  const size_t size = static_cast<size_t>(st.st_size);
  if (size > maxBytes) {
    error = "larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(size) + " bytes)";
    return false;
  }
  out.resize(size);
  size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd.get(), out.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return false;
    }
    if (n == 0) break;  // shrank while reading: keep what is there
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return true;
}

std::string MoveFileAside(const std::string& path, std::error_code& error) {
  namespace fs = std::filesystem;
  const auto now = static_cast<long long>(std::time(nullptr));
  // symlink_status: a dangling link still takes the name.
  auto taken = [](const std::string& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
  };
  const std::string base = path + ".corrupt-" + std::to_string(now);
  std::string aside = base;
  for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, error);
  return error ? std::string() : aside;
}

}  // namespace engine
