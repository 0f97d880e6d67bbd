// Whole small files for qvtool's commands (profiles, property lists, archive members): one
// read of the length the file has, no per-byte streams.
#pragma once

#include <string>

namespace qvtool {

// The file's bytes; false with errno set when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace qvtool
