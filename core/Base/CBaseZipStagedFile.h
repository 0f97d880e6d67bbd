// Replaces a file safely for the zip writers: the new contents go to a unique
// temporary file in the same folder, which is renamed over the original when complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct zlib_filefunc64_def_s;

class CZipStagedFile {
 public:
  CZipStagedFile() = default;
  CZipStagedFile(const CZipStagedFile&) = delete;
  CZipStagedFile& operator=(const CZipStagedFile&) = delete;
  ~CZipStagedFile();  // abandons the temporary file unless committed

  // Creates the temporary file beside finalPath (beside the file a symbolic link
  // points to, so the link keeps pointing at the archive). It gets the existing
  // file's permission bits, or 0666 less the umask for a new file. With
  // copyExisting the existing file's bytes are copied in first (it must exist).
  // Returns 0 or the system's error number. The temporary file is named
  // ".qvzip-<pid>-XXXXXX"; those of processes that no longer run are removed first.
  int Begin(const char* finalPath, bool copyExisting);

  // File functions for the zip library that read and write the temporary file;
  // the library's close leaves the descriptor open for Commit.
  void FillFileFuncs(zlib_filefunc64_def_s* def);

  // Flushes and closes the temporary file, then renames it over the final path.
  // Returns 0, or the system's error number after removing the temporary file;
  // an earlier I/O failure through the file functions also fails the commit.
  int Commit();
  // Closes and removes the temporary file; the original is left as it was.
  void Abandon();

  const std::string& TempPath() const { return fTemp; }
  bool IOFailed() const { return fFailed; }

  // Internals for the file functions. The position is kept here and every transfer names its
  // offset, so a tell or seek costs no system call. Writes are gathered and reach the file in
  // pieces of up to kWriteBuffer bytes (the zip library writes a header field at a time): Flush
  // writes what is pending, before any read, seek or commit. Reads go through a buffer of the
  // next kReadBuffer bytes (the library reads a header field at a time too); a write drops it.
  static constexpr size_t kWriteBuffer = 64 * 1024;
  static constexpr size_t kReadBuffer = 64 * 1024;
  int Fd() const { return fFd; }
  void MarkFailed() { fFailed = true; }
  uint64_t Position() const { return fPos; }
  void SetPosition(uint64_t position) { fPos = position; }
  void Write(const char* bytes, size_t count);
  size_t Read(char* bytes, size_t count);
  bool Flush();

 private:
  std::string fFinal;
  std::string fTemp;
  std::vector<char> fPending;  // bytes for the file from fPos - fPending.size() on
  std::vector<char> fRead;     // the file's bytes from fReadAt on
  uint64_t fReadAt = 0;
  uint64_t fPos = 0;
  int fFd = -1;
  bool fFailed = false;
};
