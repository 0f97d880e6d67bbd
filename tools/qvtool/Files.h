// The files qvtool's commands read: only regular ones (a FIFO or a device is refused before it
// could block the read), whole small files in one read of the length the file has.
#pragma once

#include <cstdio>
#include <string>

namespace qvtool {

// The regular file opened for reading in binary mode; null with errno set (EINVAL for a FIFO, a
// device or a socket, EISDIR for a folder) when it cannot be opened or is not a regular file.
std::FILE* OpenRegularFile(const std::string& path);

// The file's bytes; false with errno set when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace qvtool
