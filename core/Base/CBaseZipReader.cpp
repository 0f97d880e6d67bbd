// The zip reader behind the unzip handle: opening, walking the entries, the current
// entry's name and size, and reading its bytes.
#include "CBaseZipReader.h"
#include "BaseCF.h"

#include <minizip/unzip.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "CBaseZipUtilities.h"
#include "QVLog.h"

namespace {
constexpr size_t kCopyBufferSize = 4096;
unzFile U(void* archive) { return static_cast<unzFile>(archive); }

// True for a well-formed archive without entries: only the 22-byte end record (and
// its comment). The zip library takes an end record at offset 0 for a missing one.
bool IsEmptyArchive(const char* path) {
  FILE* f = std::fopen(path, "rbe");
  if (!f) return false;
  unsigned char record[22];
  bool empty = std::fread(record, 1, sizeof record, f) == sizeof record;
  if (empty) {
    static const unsigned char kEndRecord[4] = {'P', 'K', 5, 6};
    // The length is stored low byte first: bytes 5 and 1 give 5 + 256 = 261, so the file must then
    // be exactly 22 + 261 = 283 bytes long.
    unsigned commentLength = record[20] | (record[21] << 8);
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    // The record was read from the start of the file, so the exact size match rules out anything
    // before it or after its comment.
    empty = std::memcmp(record, kEndRecord, 4) == 0 && size == static_cast<long>(sizeof record + commentLength);
    for (int i = 4; i < 20 && empty; ++i) empty = record[i] == 0;  // disks, counts, size and offset
  }
  std::fclose(f);
  return empty;
}
}  // namespace

CUnZipArchive::CUnZipArchive() : fInfo(new unz_file_info64_s()) {}

CUnZipArchive::~CUnZipArchive() {
  if (fArchive) closeArchive();
  std::free(fPath);
  delete fInfo;
  std::free(fBuffer);
}

bool CUnZipArchive::openArchive(CFStringRef path) {
  // Closing comes first, so a call that fails at any later step leaves no earlier archive open.
  closeArchive();
  if (!path) return false;
  std::string utf8;
  // An embedded NUL would cut the path short in strdup and a different file would be opened.
  if (!BaseStringToUTF8(path, &utf8) || utf8.find('\0') != std::string::npos) return false;
  fPath = strdup(utf8.c_str());
  if (!fPath) return false;
  fArchive = unzOpen64(fPath);
  // For an archive without entries fArchive stays null and only fEmpty records it, so the walking
  // methods must test fEmpty before they use the handle.
  if (!fArchive) fEmpty = IsEmptyArchive(fPath);
  // The check walks the entire directory and moves the library's position, but fHasCurrent is
  // still false, so callers have to select an entry before asking for its name or size.
  if (fArchive && CZipUtilities::EntriesOverlap(fArchive)) {
    QV_LOG_EVENT(UNZ_BADZIPFILE);
    unzClose(U(fArchive));
    fArchive = nullptr;
  }
  if (isOpen()) startWriteBudget();
  return isOpen();
}

bool CUnZipArchive::openArchiveUrl(CFURLRef url) {
  if (!url) return false;
  char path[PATH_MAX];
  if (!CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path)) return false;
  CFStringRef string = CFStringCreateWithFileSystemRepresentation(kCFAllocatorDefault, path);
  if (!string) return false;
  // openArchive keeps its own UTF-8 copy of the path, so the string can be released right after.
  bool open = openArchive(string);
  CFRelease(string);
  return open;
}

void CUnZipArchive::closeArchive() {
  if (fArchive) unzClose(U(fArchive));
  fArchive = nullptr;
  fEmpty = false;
  std::free(fPath);
  fPath = nullptr;
  fHasCurrent = false;
  std::memset(fInfo, 0, sizeof *fInfo);
}

int CUnZipArchive::openCurrentEntry() {
  int err = unzOpenCurrentFile(U(fArchive));
  // The details are loaded even when opening the data failed. The entry's name and sizes then stay
  // available, while the returned error tells about the opening only.
  getCurrentFileInfo();
  return err;
}

int CUnZipArchive::setFirstFileCurrent() {
  if (!isOpen()) return UNZ_PARAMERROR;
  if (fEmpty) return UNZ_END_OF_LIST_OF_FILE;
  // Cleared before the move, so a failed step leaves no current entry instead of the details of
  // the previous one.
  fHasCurrent = false;
  int err = unzGoToFirstFile(U(fArchive));
  if (err != UNZ_OK) return err;
  return openCurrentEntry();
}

int CUnZipArchive::setNextFileCurrent() {
  if (!isOpen()) return UNZ_PARAMERROR;
  if (fEmpty) return UNZ_END_OF_LIST_OF_FILE;
  fHasCurrent = false;
  int err = CZipUtilities::GoToNextEntry(fArchive);
  if (err != UNZ_OK) return err;
  return openCurrentEntry();
}

// Walks the central directory comparing whole stored names byte for byte (the
// library's own search compares at most 255 bytes of each name).
int CUnZipArchive::setFileCurrent(CFStringRef name) {
  if (!isOpen()) return UNZ_PARAMERROR;
  std::string wanted;
  if (!name || !BaseStringToUTF8(name, &wanted)) return UNZ_BADZIPFILE;
  if (fEmpty) return UNZ_END_OF_LIST_OF_FILE;

  unz64_file_pos saved;
  bool restore = fHasCurrent && unzGetFilePos64(U(fArchive), &saved) == UNZ_OK;
  std::string stored;
  int err = unzGoToFirstFile(U(fArchive));
  while (err == UNZ_OK) {
    // A local record is used for the walk; fInfo keeps describing the entry that was current in
    // case nothing matches.
    unz_file_info64 info;
    err = unzGetCurrentFileInfo64(U(fArchive), &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (err != UNZ_OK) break;
    if (info.size_filename == wanted.size()) {
      // The extra byte holds the terminator the library appends when there is room: "a.txt" has 5
      // bytes and gets a buffer of 6.
      stored.assign(wanted.size() + 1, '\0');
      err = unzGetCurrentFileInfo64(U(fArchive), nullptr, stored.data(), static_cast<uLong>(stored.size()), nullptr, 0,
                                    nullptr, 0);
      if (err != UNZ_OK) break;
      if (std::memcmp(stored.data(), wanted.data(), wanted.size()) == 0) {
        fHasCurrent = false;
        // The first match in directory order wins when a name occurs twice.
        return openCurrentEntry();
      }
    }
    err = CZipUtilities::GoToNextEntry(fArchive);
  }
  // Not found: the entry that was current stays current.
  if (restore) unzGoToFilePos64(U(fArchive), &saved);
  return err;
}

void CUnZipArchive::getCurrentFileInfo() {
  std::memset(fInfo, 0, sizeof *fInfo);
  fHasCurrent = fArchive && unzGetCurrentFileInfo64(U(fArchive), fInfo, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
}

// On success the caller owns the buffer and must release it with free. The length is returned too
// because a stored name may itself contain NUL bytes. On failure the outputs stay null and 0.
int CUnZipArchive::currentRawName(char** outName, size_t* outLength) {
  *outName = nullptr;
  *outLength = 0;
  if (!fArchive || !fHasCurrent) return UNZ_PARAMERROR;
  unz_file_info64 info;
  int err = unzGetCurrentFileInfo64(U(fArchive), &info, nullptr, 0, nullptr, 0, nullptr, 0);
  if (err != UNZ_OK) return err;
  // size_filename comes from a 16-bit field.
  char* name = static_cast<char*>(std::malloc(info.size_filename + 1));
  if (!name) return UNZ_INTERNALERROR;
  err = unzGetCurrentFileInfo64(U(fArchive), nullptr, name, info.size_filename + 1, nullptr, 0, nullptr, 0);
  if (err != UNZ_OK) {
    std::free(name);
    return err;
  }
  name[info.size_filename] = '\0';
  *outName = name;
  *outLength = info.size_filename;
  return UNZ_OK;
}

CFStringRef CUnZipArchive::getCurrentFileNameCopy() {
  char* name = nullptr;
  size_t length = 0;
  if (currentRawName(&name, &length) != UNZ_OK) return nullptr;
  // Gives null when the stored bytes are not valid UTF-8. Otherwise the caller must release the
  // string.
  CFStringRef string = CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingUTF8);
  std::free(name);
  return string;
}

int CUnZipArchive::getCurrentFileAttributes(uint64_t* compressedSize, uint32_t* unixMode) {
  *compressedSize = 0;
  *unixMode = 0;
  if (!fHasCurrent) return -1;
  *compressedSize = fInfo->compressed_size;
  // The high byte of "version made by" names the archiver's system; 3 is Unix, whose mode
  // lies in the upper half of the external attributes.
  if ((fInfo->version >> 8) == 3) *unixMode = uint32_t(fInfo->external_fa >> 16);
  return 0;
}

int CUnZipArchive::getCurrentFileUncompressedSize(uint64_t* size) {
  *size = 0;
  if (!fHasCurrent) return -1;
  *size = fInfo->uncompressed_size;
  return 0;
}

int CUnZipArchive::readCurrentFile(void* buffer, int length) {
  // A negative length must be refused here, as the cast below would turn it into a huge unsigned
  // count.
  if (!fArchive || length < 0) return UNZ_PARAMERROR;
  return unzReadCurrentFile(U(fArchive), buffer, static_cast<unsigned>(length));
}

int CUnZipArchive::allocBuffer() {
  // Allocated on first use and kept when archives are closed or changed; the destructor frees it.
  if (!fBuffer) fBuffer = static_cast<unsigned char*>(std::malloc(kCopyBufferSize));
  return fBuffer ? 0 : -1;
}

int CUnZipArchive::deleteFromArchive(CFStringRef name) {
  if (!name) return UNZ_PARAMERROR;
  const void* values[1] = {name};
  // These callbacks make the array retain the name, and releasing the array gives that reference
  // back.
  CFArrayRef names = CFArrayCreate(kCFAllocatorDefault, values, 1, &kCFTypeArrayCallBacks);
  if (!names) return UNZ_INTERNALERROR;
  int err = deleteFromArchive(names);
  CFRelease(names);
  return err;
}
