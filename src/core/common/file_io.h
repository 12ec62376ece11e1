#pragma once
// Whole-file reads and atomic whole-file writes (temporary file in the same folder, then rename),
// so a crash or a full disk never leaves a half-written document or database behind.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace plimora {

/// A file that cannot be opened, read or written; the message names the file and the cause.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Reads the whole file. Throws FileError.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
/// Writes the bytes to a temporary file beside `path`, flushes it and renames it over `path`.
/// On failure the previous file is untouched and the temporary file removed. Throws FileError.
void WriteFileAtomic(const std::string& path, const void* data, size_t size);
inline void WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFileAtomic(path, bytes.data(), bytes.size());
}
inline void WriteFileAtomic(const std::string& path, const std::string& bytes) {
  WriteFileAtomic(path, bytes.data(), bytes.size());
}

}  // namespace plimora
