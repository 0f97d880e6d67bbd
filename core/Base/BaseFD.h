// Plain descriptor helpers shared by the file, trash, zip and dump code: writing a
// whole buffer through short writes and interruptions, and reading the umask safely.
#pragma once

#include <sys/types.h>

#include <cstddef>

// Writes all size bytes; 0, or the errno of the first failed write.
int BaseWriteAll(int fd, const void* data, size_t size);

// The process umask, read from /proc without changing it (umask() would race other threads);
// 022 when it cannot be read.
mode_t BaseGetUmask();
