// A user's file held open as a regular file, for readers whose library opens files by name:
// the library is handed a name of the very file checked, so nothing it opens can block.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "QVFileMgr.h"

class QVRegularFile {
 public:
  QVRegularFile() = default;
  QVRegularFile(const QVRegularFile&) = delete;
  QVRegularFile& operator=(const QVRegularFile&) = delete;
  ~QVRegularFile() { Close(); }

  // Opens path for reading (QVFileMgrOpenRegularFile): 0, or the system error number (EINVAL
  // for a FIFO, a device or a socket, EISDIR for a folder), the file left untouched.
  int Open(const char* path) {
    Close();
    if (int err = QVFileMgrOpenRegularFile(path, O_RDONLY, 0, &fFd)) return err;
    char name[32];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", fFd);
    // Without /proc the path itself serves, checked a moment before.
    fName = ::access(name, R_OK) == 0 ? std::string(name) : std::string(path);
    return 0;
  }
  int Open(const std::string& path) { return Open(path.c_str()); }

  // The open descriptor (this object closes it), -1 before Open.
  int Fd() const { return fFd; }
  // A name that opens this same file again (its descriptor's entry under /proc), "" before Open.
  const char* Name() const { return fName.c_str(); }

  void Close() {
    if (fFd >= 0) ::close(fFd);
    fFd = -1;
    fName.clear();
  }

 private:
  int fFd = -1;
  std::string fName;
};
