// Exported file-manager functions: each runs its CBaseCoreFile operation inside the guard
// that keeps exceptions from crossing the C interface.
#include "QVFileMgr.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <string>

#include "BaseFD.h"
#include "BasePendingWrites.h"
#include "BaseStaleCopies.h"
#include "CBaseCoreFile.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {

// The open batches and the folders they still owe a flush.
std::mutex& FileMgrBatchLock() {
  static std::mutex lock;
  return lock;
}
int& FileMgrBatchDepth() {
  static int depth = 0;
  return depth;
}
std::set<std::string>& FileMgrBatchFolders() {
  static std::set<std::string> folders;
  return folders;
}

void FileMgrFlushFolder(const std::string& path) {
  const int dir = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  fsync(dir);
  close(dir);
}

}  // namespace

extern "C" {

int QVFileMgrGetFolderPathCopy(CFStringRef bundleID, QVFolderType type, CFStringRef relativePath, CFURLRef* outURL) {
  return QVGuard([&] { return CBaseCoreFile::GetFolderPathCopy(bundleID, type, relativePath, outURL); });
}

int QVFileMgrGetResourceURLCopy(CFStringRef name, CFStringRef type, CFStringRef subfolder, CFURLRef* outURL) {
  return QVGuard([&] { return CBaseCoreFile::GetResourceURLCopy(name, type, subfolder, outURL); });
}

CFURLRef QVFileMgrCreateFileSystemRepresentation(const char* path, bool isFolder) {
  return QVGuardValue<CFURLRef>(nullptr, [&] { return CBaseCoreFile::CreateFileSystemRepresentation(path, isFolder); });
}

CFURLRef QVFileMgrCreateFileSystemRepresentationFromUnichar(const UniChar* chars, CFIndex count, bool isFolder) {
  return QVGuardValue<CFURLRef>(
      nullptr, [&] { return CBaseCoreFile::CreateFileSystemRepresentationFromUnichar(chars, count, isFolder); });
}

CFStringRef QVFileMgrGetFileSystemRepresentationCopy(CFURLRef url) {
  return QVGuardValue<CFStringRef>(nullptr, [&] { return CBaseCoreFile::GetFileSystemRepresentationCopy(url); });
}

char* QVFileMgrGetFileSystemRepresentationUTF8Copy(CFURLRef url) {
  return QVGuardValue<char*>(nullptr, [&] { return CBaseCoreFile::GetFileSystemRepresentationUTF8Copy(url); });
}

UniChar* QVFileMgrGetFileSystemRepresentationUnicharCopy(CFURLRef url) {
  return QVGuardValue<UniChar*>(nullptr, [&] { return CBaseCoreFile::GetFileSystemRepresentationUnicharCopy(url); });
}

CFURLRef QVFileMgrCreatePathAppendingPartialPath(CFURLRef folder, CFStringRef relativePath) {
  return QVGuardValue<CFURLRef>(nullptr,
                                [&] { return CBaseCoreFile::CreatePathAppendingPartialPath(folder, relativePath); });
}

CFURLRef QVFileMgrCreateCopyReplacingLastPathComponent(CFURLRef url, CFStringRef name, bool isFolder) {
  return QVGuardValue<CFURLRef>(
      nullptr, [&] { return CBaseCoreFile::CreateCopyReplacingLastPathComponent(url, name, isFolder); });
}

CFStringRef QVFileMgrGetPathSeparator(void) { return CFSTR("/"); }

int QVFileMgrResolveLink(CFURLRef url, CFURLRef* outURL) {
  return QVGuard([&] { return CBaseCoreFile::ResolveLink(url, outURL); });
}

CFStringRef QVFileMgrGetNormalizedExtNameCopy(CFStringRef fileName) {
  return QVGuardValue<CFStringRef>(nullptr, [&] { return CBaseCoreFile::GetNormalizedExtNameCopy(fileName); });
}

CFStringRef QVFileMgrGetNormalizedExtCopy(CFURLRef url) {
  return QVGuardValue<CFStringRef>(nullptr, [&] { return CBaseCoreFile::GetNormalizedExtCopy(url); });
}

CFStringRef QVFileMgrGetFileNameNoExtCopy(CFURLRef url) {
  return QVGuardValue<CFStringRef>(nullptr, [&] { return CBaseCoreFile::GetFileNameNoExtCopy(url); });
}

void QVFileMgrStripFileExt(CFMutableStringRef string) {
  QVGuard([&] {
    CBaseCoreFile::StripFileExt(string);
    return 0;
  });
}

CFStringRef QVFileMgrCreateLegalFileName(CFStringRef name) {
  return QVGuardValue<CFStringRef>(nullptr, [&] { return CBaseCoreFile::CreateLegalFileName(name); });
}

CFURLRef QVFileMgrCreateUniquePathName(CFURLRef folder, CFStringRef name, bool splitExtension, CFStringRef suffix,
                                       CFArrayRef avoid) {
  return QVGuardValue<CFURLRef>(
      nullptr, [&] { return CBaseCoreFile::CreateUniquePathName(folder, name, splitExtension, suffix, avoid); });
}

int QVFileMgrCreateUniqueFileNameTemp(CFURLRef onVolume, CFStringRef name, CFStringRef suffix, CFURLRef* outURL) {
  return QVGuard([&] { return CBaseCoreFile::CreateUniqueFileNameTemp(onVolume, name, suffix, outURL); });
}

int QVFileMgrCreateSidecarPathForImage(CFURLRef imageURL, CFURLRef* outURL) {
  return QVGuard([&] { return CBaseCoreFile::CreateSidecarPathForImage(imageURL, outURL); });
}

bool QVFileMgrPathExists(CFURLRef url) {
  return QVGuardValue<bool>(false, [&] { return CBaseCoreFile::PathExists(url); });
}

bool QVFileMgrIsDir(CFURLRef url) {
  return QVGuardValue<bool>(false, [&] { return CBaseCoreFile::IsDir(url); });
}

int QVFileMgrGetFolderWritable(CFURLRef url, bool* outWritable) {
  return QVGuard([&] { return CBaseCoreFile::GetFolderWritable(url, outWritable); });
}

int QVFileMgrGetBytesFreeFromPath(CFURLRef url, uint64_t* outBytes) {
  return QVGuard([&] { return CBaseCoreFile::GetBytesFreeFromPath(url, outBytes); });
}

int QVFileMgrGetFileVersionInfoCopy(CFURLRef bundleURL, CFStringRef* outName, _QVVersionInfo* outVersion) {
  return QVGuard([&] { return CBaseCoreFile::GetFileVersionInfoCopy(bundleURL, outName, outVersion); });
}

CFStringRef QVFileMgrGetVolumeDisplayNameCopy(CFStringRef path) {
  return QVGuardValue<CFStringRef>(nullptr, [&] { return CBaseCoreFile::GetVolumeDisplayNameCopy(path); });
}

CFStringRef QVFileMgrGetVolumeUUIDCopy(CFURLRef url) {
  return QVGuardValue<CFStringRef>(nullptr, [&] { return CBaseCoreFile::GetVolumeUUIDCopy(url); });
}

int QVFileMgrOpenRegularFile(const char* path, int flags, int mode, int* outFd) {
  if (!outFd) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outFd = -1;
  if (!path) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return BaseOpenRegularFile(path, flags, static_cast<mode_t>(mode), outFd);
}

int QVFileMgrGetFileContentsCopy(CFURLRef url, CFDataRef* outData) {
  return QVGuard([&] { return CBaseCoreFile::GetFileContentsCopy(url, outData); });
}

int QVFileMgrWriteFileContents(CFDataRef data, CFURLRef url) {
  return QVGuard([&] { return CBaseCoreFile::WriteFileContents(data, url); });
}

int QVFileMgrWriteFileContentsPathUTF8(CFDataRef data, const char* path) {
  return QVGuard([&] {
    if (!data || !path) {
      QV_LOG_EVENT(kQVResultBadParam);
      return static_cast<int>(kQVResultBadParam);
    }
    return CBaseCoreFile::WriteFileContentsPath(data, path);
  });
}

int QVFileMgrWritePrivateFileContentsPathUTF8(CFDataRef data, const char* path) {
  return QVGuard([&] {
    if (!data || !path) {
      QV_LOG_EVENT(kQVResultBadParam);
      return static_cast<int>(kQVResultBadParam);
    }
    return CBaseCoreFile::WriteFileContentsPath(data, path, 0600);
  });
}

void QVFileMgrRemoveStaleCopies(const char* folder, QVFileMgrCopyNameTest isCopy, void* context, int64_t graceSeconds) {
  if (!folder || !isCopy) return;
  QVGuard([&] {
    BaseRemoveStaleCopies(
        folder, [&](const char* name) { return isCopy(name, context); }, graceSeconds);
    return 0;
  });
}

uint64_t QVFileMgrNotePendingWrite(const char* path) {
  if (!path) return 0;
  return QVGuardValue<uint64_t>(0, [&] { return BasePendingWriteNote(path); });
}

void QVFileMgrForgetPendingWrite(uint64_t note) {
  QVGuard([&] {
    BasePendingWriteForget(note);
    return 0;
  });
}

int QVFileMgrRemoveAbandonedWrites(void) {
  return QVGuardValue<int>(0, [] { return BasePendingWritesSweep(); });
}

void QVFileMgrBeginFolderSyncBatch(void) {
  std::lock_guard<std::mutex> hold(FileMgrBatchLock());
  ++FileMgrBatchDepth();
}

void QVFileMgrEndFolderSyncBatch(void) {
  std::set<std::string> owed;
  {
    std::lock_guard<std::mutex> hold(FileMgrBatchLock());
    if (FileMgrBatchDepth() == 0) return;
    if (--FileMgrBatchDepth() > 0) return;
    owed.swap(FileMgrBatchFolders());
  }
  for (const std::string& folder : owed) FileMgrFlushFolder(folder);
}

void QVFileMgrSyncFolder(const char* path) {
  if (!path || !*path) return;
  {
    std::lock_guard<std::mutex> hold(FileMgrBatchLock());
    if (FileMgrBatchDepth() > 0) {
      FileMgrBatchFolders().insert(path);
      return;
    }
  }
  FileMgrFlushFolder(path);
}

int QVFileMgrCreateDirectory(CFURLRef url) {
  return QVGuard([&] { return CBaseCoreFile::CreateDirectory(url); });
}

int QVFileMgrDeleteFile(CFURLRef url) {
  return QVGuard([&] { return CBaseCoreFile::DeleteFile(url); });
}

int QVFileMgrDeleteFolder(CFURLRef url) {
  return QVGuard([&] { return CBaseCoreFile::DeleteFolder(url); });
}

int QVFileMgrMoveFile(CFURLRef source, CFURLRef destination) {
  return QVGuard([&] { return CBaseCoreFile::MoveFile(source, destination); });
}

int QVFileMgrCopyFile(CFURLRef source, CFURLRef destination) {
  return QVGuard([&] { return CBaseCoreFile::CopyFile(source, destination); });
}

int QVFileMgrCopyFileNoReplace(CFURLRef source, CFURLRef destination) {
  return QVGuard([&] { return CBaseCoreFile::CopyFileNoReplace(source, destination); });
}

int QVFileMgrReplaceFileWithFile(CFURLRef source, CFURLRef destination, CFURLRef* outURL) {
  return QVGuard([&] { return CBaseCoreFile::ReplaceFileWithFile(source, destination, outURL); });
}

int QVFileMgrRecycleItemCopy(CFURLRef url, CFURLRef* outURL) {
  // A failure inside the move is reported as 1003, as a platform exception would be.
  int result = QVGuard([&] { return CBaseCoreFile::RecycleItemCopy(url, outURL); });
  return result == kQVResultUnhandled ? kQVResultFailed : result;
}

bool QVFileMgrCanRecycleItem(CFURLRef url) {
  return QVGuardValue<bool>(false, [&] { return CBaseCoreFile::CanRecycleItem(url); });
}

int QVFileMgrRestoreRecycledItem(CFURLRef formerURL, CFURLRef trashURL) {
  return QVGuard([&] { return CBaseCoreFile::RestoreRecycledItem(formerURL, trashURL); });
}

int QVFileMgrGetFolderContentsCopy(CFURLRef folder, CFArrayRef extensions, QVFileSortOrder order,
                                   CFArrayRef* outArray) {
  return QVGuard([&] { return CBaseCoreFile::GetFolderContentsCopy(folder, extensions, order, outArray); });
}

int QVFileMgrGetFolderPathsCopy(CFURLRef folder, CFArrayRef extensions, QVFileSortOrder order, CFArrayRef* outArray) {
  return QVGuard([&] { return CBaseCoreFile::GetFolderPathsCopy(folder, extensions, order, outArray); });
}

}  // extern "C"
