// Removing entries from a zip archive: every other entry is copied unchanged
// (still compressed) into a new archive beside the old one, which then replaces it.
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstring>
#include <vector>

#include "CBaseZipReader.h"
#include "CBaseZipStagedFile.h"
#include "CBaseZipUtilities.h"
#include "QVLog.h"

namespace {

constexpr int kCopyBufferSize = 4096;
constexpr uLong kFlagEncrypted = 0x0001;
constexpr uLong kFlagDataDescriptor = 0x0008;
constexpr uLong kFlagStrongEncryption = 0x0040;
constexpr uLong kFlagUTF8 = 0x0800;

// Closes the zip library's reader at scope end.
struct ReaderCloser {
  unzFile file;
  ~ReaderCloser() {
    if (file) unzClose(file);
  }
};

// Drops the zip64 blocks (id 0x0001) from an extra field: the writer adds its own
// when an entry needs one, and a copied block would carry stale offsets. The walk
// stops at a block whose stated length runs past the field; that tail is dropped.
void StripZip64Blocks(std::vector<char>& extra) {
  std::vector<char> kept;
  size_t pos = 0;
  while (extra.size() - pos >= 4) {
    auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(extra[pos + i])); };
    unsigned id = byte(0) | (byte(1) << 8);
    size_t size = byte(2) | (byte(3) << 8);
    if (size > extra.size() - pos - 4) break;
    if (id != 0x0001) kept.insert(kept.end(), extra.begin() + pos, extra.begin() + pos + 4 + size);
    pos += 4 + size;
  }
  extra.swap(kept);
}

// Copies the current entry of source, still compressed, into target.
int CopyRawEntry(unzFile source, zipFile target, const unz_file_info64& info, const char* name,
                 std::vector<char>& centralExtra, const char* comment, unsigned char* buffer) {
  // Encrypted entries whose check byte depends on the data descriptor flag, and
  // strongly encrypted ones, cannot be rewritten faithfully by the zip library.
  if ((info.flag & kFlagEncrypted) && (info.flag & (kFlagDataDescriptor | kFlagStrongEncryption)))
    return kQVResultUnsupported;

  int method = 0;
  int level = 0;
  int err = unzOpenCurrentFile2(source, &method, &level, 1);
  if (err != UNZ_OK) return err;

  int localSize = unzGetLocalExtrafield(source, nullptr, 0);
  if (localSize < 0) return localSize;
  std::vector<char> localExtra(static_cast<size_t>(localSize));
  if (localSize > 0 && unzGetLocalExtrafield(source, localExtra.data(), static_cast<unsigned>(localSize)) != localSize)
    return UNZ_BADZIPFILE;
  StripZip64Blocks(localExtra);
  StripZip64Blocks(centralExtra);

  zip_fileinfo fileInfo;
  std::memset(&fileInfo, 0, sizeof fileInfo);
  fileInfo.dosDate = info.dosDate;
  if (fileInfo.dosDate == 0) {
    fileInfo.tmz_date.tm_sec = info.tmu_date.tm_sec;
    fileInfo.tmz_date.tm_min = info.tmu_date.tm_min;
    fileInfo.tmz_date.tm_hour = info.tmu_date.tm_hour;
    fileInfo.tmz_date.tm_mday = info.tmu_date.tm_mday;
    fileInfo.tmz_date.tm_mon = info.tmu_date.tm_mon;
    fileInfo.tmz_date.tm_year = info.tmu_date.tm_year;
  }
  // Keep what the entry says about itself: attributes, the system that made it,
  // its UTF-8 name flag and its traditional encryption.
  fileInfo.internal_fa = info.internal_fa;
  fileInfo.external_fa = info.external_fa;
  int zip64 = info.compressed_size >= 0xFFFFFFFFu || info.uncompressed_size >= 0xFFFFFFFFu ? 1 : 0;
  err = zipOpenNewFileInZip4_64(
      target, name, &fileInfo, localExtra.empty() ? nullptr : localExtra.data(), static_cast<uInt>(localExtra.size()),
      centralExtra.empty() ? nullptr : centralExtra.data(), static_cast<uInt>(centralExtra.size()), comment, method,
      level, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, info.version & 0xFFFF,
      info.flag & (kFlagUTF8 | kFlagEncrypted), zip64);
  if (err != ZIP_OK) {
    unzCloseCurrentFile(source);
    return err;
  }

  ZPOS64_T copied = 0;
  for (;;) {
    int n = unzReadCurrentFile(source, buffer, kCopyBufferSize);
    if (n < 0) {
      err = n;
      break;
    }
    if (n == 0) break;
    copied += static_cast<ZPOS64_T>(n);
    if ((err = zipWriteInFileInZip(target, buffer, static_cast<unsigned>(n))) != ZIP_OK) break;
  }
  // A short read means the archive ends inside this entry.
  if (err == ZIP_OK && copied != info.compressed_size) err = UNZ_BADZIPFILE;
  int closeErr = zipCloseFileInZipRaw64(target, info.uncompressed_size, info.crc);
  if (err == ZIP_OK) err = closeErr;
  unzCloseCurrentFile(source);
  return err;
}

}  // namespace

int CUnZipArchive::deleteFromArchive(CFArrayRef names) {
  if (!isOpen() || !fPath || !names || CFArrayGetCount(names) == 0) return UNZ_PARAMERROR;
  if (fEmpty) return 0;  // nothing to remove
  if (allocBuffer() != 0) {
    QV_LOG_EVENT(UNZ_INTERNALERROR);
    return UNZ_INTERNALERROR;
  }

  ReaderCloser source{unzOpen64(fPath)};
  if (!source.file) {
    QV_LOG_EVENT(UNZ_BADZIPFILE);
    return UNZ_BADZIPFILE;
  }

  unz_global_info64 global;
  int err = unzGetGlobalInfo64(source.file, &global);
  if (err != UNZ_OK) {
    QV_LOG_EVENT(UNZ_BADZIPFILE);
    return UNZ_BADZIPFILE;
  }
  // The comment length comes from a 16-bit field.
  std::vector<char> comment;
  if (global.size_comment > 0) {
    comment.assign(global.size_comment + 1, '\0');
    int got = unzGetGlobalComment(source.file, comment.data(), static_cast<uLong>(comment.size()));
    if (got < 0 || static_cast<uLong>(got) != global.size_comment) {
      QV_LOG_EVENT(UNZ_BADZIPFILE);
      return UNZ_BADZIPFILE;
    }
  }

  err = unzGoToFirstFile(source.file);
  if (err == UNZ_END_OF_LIST_OF_FILE) return 0;
  if (err != UNZ_OK) {
    QV_LOG_EVENT(err);
    return err;
  }

  CZipStagedFile stage;
  if (int sysErr = stage.Begin(fPath, false)) {
    QV_LOG_EVENT(sysErr);
    QV_LOG_EVENT(ZIP_INTERNALERROR);
    return ZIP_INTERNALERROR;
  }
  zlib_filefunc64_def funcs;
  stage.FillFileFuncs(&funcs);
  zipFile target = zipOpen2_64(fPath, APPEND_STATUS_CREATE, nullptr, &funcs);
  if (!target) {
    QV_LOG_EVENT(ZIP_INTERNALERROR);
    return ZIP_INTERNALERROR;
  }

  bool removed = false;
  std::vector<char> name;
  std::vector<char> extra;
  std::vector<char> entryComment;
  while (err == UNZ_OK) {
    unz_file_info64 info;
    err = unzGetCurrentFileInfo64(source.file, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (err != UNZ_OK) break;
    // All three lengths come from 16-bit fields.
    name.assign(info.size_filename + 1, '\0');
    extra.assign(info.size_file_extra, '\0');
    entryComment.assign(info.size_file_comment + 1, '\0');
    err = unzGetCurrentFileInfo64(source.file, &info, name.data(), static_cast<uLong>(name.size()),
                                  extra.empty() ? nullptr : extra.data(), static_cast<uLong>(extra.size()),
                                  entryComment.data(), static_cast<uLong>(entryComment.size()));
    if (err != UNZ_OK) break;
    if (CZipUtilities::CFStringArraySearch(names, name.data())) {
      removed = true;
    } else {
      err = CopyRawEntry(source.file, target, info, name.data(), extra,
                         info.size_file_comment > 0 ? entryComment.data() : nullptr, fBuffer);
      if (err != UNZ_OK) break;
    }
    err = CZipUtilities::GoToNextEntry(source.file);
  }
  if (err == UNZ_END_OF_LIST_OF_FILE) err = UNZ_OK;

  int closeErr = zipClose(target, comment.empty() ? nullptr : comment.data());
  if (err == UNZ_OK && !removed) return 0;  // the staged copy is dropped unused
  if (err == UNZ_OK) err = closeErr;
  if (err == UNZ_OK) {
    if (int sysErr = stage.Commit()) {
      QV_LOG_EVENT(sysErr);
      err = ZIP_ERRNO;
    }
  }
  QV_LOG_EVENT(err);
  return err;
}
