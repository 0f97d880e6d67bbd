// Zip archive writers: entries from named byte blocks (files and folder entries),
// duplicate names skipped; the archive is staged beside its path and appears on close.
#include "CBaseZipWriter.h"
#include "BaseCF.h"

#include <minizip/zip.h>

#include <cstring>
#include <string>

#include "CBaseZipStagedFile.h"
#include "CBaseZipUtilities.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {

// General-purpose flag bit 11: the entry name and comment are UTF-8.
constexpr uLong kUTF8NameFlag = 0x0800;
// drwxr-xr-x in the Unix half, the MS-DOS folder attribute in the other.
constexpr uLong kFolderAttributes = 0x41ED0010;
// Entries are marked as made on Unix (host 3, zip version 2.0): on the MS-DOS host
// Info-ZIP's unzip reads names as code page 437 whatever the UTF-8 flag says. With
// a Unix host the upper half of the attributes is a file mode, so files get
// -rw-r--r-- (a mode of 0 would extract them unreadable).
constexpr uLong kVersionMadeBy = (3 << 8) | 20;
constexpr uLong kFileAttributes = 0100644u << 16;
// Zip64 extra fields are written only for entries that may reach the 32-bit limit
// (deflate can grow incompressible data slightly, hence the margin).
constexpr CFIndex kZip64Threshold = 0xF0000000;
// The largest block handed to the library in one write call.
constexpr CFIndex kWriteChunk = 1 << 30;

}  // namespace

CBaseZipWriter::~CBaseZipWriter() {
  closeArchive();
  if (fNames) CFRelease(fNames);
}

bool CBaseZipWriter::openArchive(CFStringRef path, bool create) {
  int failure = QVGuard([&]() -> int {
    closeArchive();
    std::string utf8;
    if (!path || !BaseStringToUTF8(path, &utf8) || utf8.empty() || utf8.find('\0') != std::string::npos) return 0;
    auto* stage = new CZipStagedFile;
    if (int err = stage->Begin(utf8.c_str(), !create)) {
      delete stage;
      QV_LOG_EVENT(err);
      return 0;
    }
    zlib_filefunc64_def funcs;
    stage->FillFileFuncs(&funcs);
    zipFile archive =
        zipOpen2_64(utf8.c_str(), create ? APPEND_STATUS_CREATE : APPEND_STATUS_ADDINZIP, nullptr, &funcs);
    if (!archive) {
      delete stage;  // removes the temporary file
      return 0;
    }
    fArchive = archive;
    fStage = stage;
    fPath = CFStringCreateCopy(kCFAllocatorDefault, path);
    return 0;
  });
  (void)failure;
  return fArchive != nullptr;
}

int CBaseZipWriter::closeArchive() {
  if (!fArchive) return 0;
  int err = zipClose(static_cast<zipFile>(fArchive), nullptr);
  fArchive = nullptr;
  if (err == ZIP_OK) {
    if (int sysErr = fStage->Commit()) {
      QV_LOG_EVENT(sysErr);
      err = ZIP_ERRNO;
    }
  } else {
    fStage->Abandon();
  }
  delete fStage;
  fStage = nullptr;
  if (fPath) {
    CFRelease(fPath);
    fPath = nullptr;
  }
  QV_LOG_EVENT(err);
  return err;
}

int CBaseZipWriter::addEntry(CFStringRef name, const void* bytes, CFIndex length, bool markFolders) {
  if (!fArchive) return ZIP_PARAMERROR;
  if (!name) return 0;
  if (length < 0 || (!bytes && length > 0)) return ZIP_PARAMERROR;
  if (!fNames) {
    fNames = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFCopyStringDictionaryKeyCallBacks,
                                       &kCFTypeDictionaryValueCallBacks);
    if (!fNames) return ZIP_INTERNALERROR;
  }
  if (CFDictionaryContainsKey(fNames, name)) return 0;

  zip_fileinfo info;
  std::memset(&info, 0, sizeof info);
  bool folder = markFolders && CFStringHasSuffix(name, CFSTR("/"));
  info.external_fa = kFileAttributes;
  if (folder) {
    info.external_fa = kFolderAttributes;
    length = 0;
  }

  std::string utf8;
  if (!BaseStringToUTF8(name, &utf8)) return 0;
  // The name length is a 16-bit field, and the library measures names with strlen.
  if (utf8.empty() || utf8.size() > 0xFFFF || utf8.find('\0') != std::string::npos) return ZIP_PARAMERROR;
  CZipUtilities::setTimeInfo(&info.tmz_date);

  zipFile archive = static_cast<zipFile>(fArchive);
  int err = zipOpenNewFileInZip4_64(archive, utf8.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    kVersionMadeBy, kUTF8NameFlag, length >= kZip64Threshold ? 1 : 0);
  if (err != ZIP_OK) return err;

  const char* p = static_cast<const char*>(bytes);
  CFIndex left = length;
  do {
    CFIndex chunk = left < kWriteChunk ? left : kWriteChunk;
    err = zipWriteInFileInZip(archive, p, static_cast<unsigned>(chunk));
    p += chunk;
    left -= chunk;
  } while (err == ZIP_OK && left > 0);
  if (err != ZIP_OK) return err;

  CFDictionarySetValue(fNames, name, CFSTR(""));
  return 0;
}

int QVZipArchive::addToArchive(CFStringRef name, const void* bytes, CFIndex length) {
  return QVGuard([&] { return addEntry(name, bytes, length, true); });
}

int CZipArchive::addToArchive(CFStringRef name, const void* bytes, CFIndex length) {
  return QVGuard([&] {
    if (!isOpen()) return static_cast<int>(ZIP_PARAMERROR);
    if (!bytes || length <= 0) return 0;
    return addEntry(name, bytes, length, false);
  });
}
