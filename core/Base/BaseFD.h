// Plain descriptor helpers shared by the file, trash, zip and dump code: opening a user's file
// only when it is a regular one, writing a whole buffer, and reading the umask safely.
#pragma once

#include <sys/types.h>

#include <cstddef>

// Writes all size bytes; 0, or the errno of the first failed write.
int BaseWriteAll(int fd, const void* data, size_t size);

// The process umask, read from /proc without changing it (umask() would race other threads);
// 022 when it cannot be read.
mode_t BaseGetUmask();

// Opens path with open(2)'s flags and creation mode, but only as a regular file: the open itself
// never blocks (a FIFO without a writer, a device) and is never a terminal's, anything but a
// regular file is closed again before a byte is read or written (EISDIR for a folder, EINVAL
// for the rest), and only then is O_TRUNC carried out. The descriptor comes back blocking,
// close-on-exec. 0 and *outFd, or the errno.
int BaseOpenRegularFile(const char* path, int flags, mode_t mode, int* outFd);
