// Image handles: the process-wide tile cache of paged images, raw dumps of images and the
// registry of live images.
#include <cstdint>

#include "BaseCF.h"
#include "CImageRecMgr.h"
#include "CMemPool.h"
#include "CTileStore.h"
#include "QVFileMgr.h"
#include "QVGuard.h"
#include "QVImageHandle.h"

extern "C" {

// Gives C callers access to state shared by the whole process: the cache settings and counters of
// CImageRecMgr, the pool of CMemPool and the image tracking of CImageRec. Most functions pass
// straight through to those objects, so a setting made here affects all images and not one handle.
// The dump functions do take a handle, and their path forms convert the arguments step by step
// until QVImageDump can run.
void QVImageSetCacheMemPercent(double percent) { CImageRecMgr::GetSharedInstance().SetCacheMemPercent(percent); }

void QVImageSetCacheMemAbsolute(double bytes) {
  // Truncated to whole bytes; values no 64-bit count can hold are taken at the nearest end.
  int64_t whole = 0;
  // The limit lies just below INT64_MAX (about 9.223e18), which keeps the cast below in range;
  // converting a larger double would be undefined. Negative values and NaN fail both tests and
  // give 0, and 1536.7 gives 1536.
  if (bytes >= 9.2e18)
    whole = INT64_MAX;
  else if (bytes > 0)
    whole = static_cast<int64_t>(bytes);
  CImageRecMgr::GetSharedInstance().SetCacheMemAbsolute(whole);
}

int64_t QVImageGetCacheMem(void) { return CImageRecMgr::GetSharedInstance().GetCacheMem(); }

int64_t QVImageGetCacheMemUsed(void) { return CImageRecMgr::GetSharedInstance().GetCacheMemUsed(); }

// Trims the memory pool and leaves the cache limits as they are.
void QVImageReleaseWaitingMemory(void) { CMemPool::GetSharedInstance().Trim(); }

int64_t QVImageGetScratchStoreRoom(void) { return CImageRecMgr::GetSharedInstance().GetStoreRoom(); }

void QVImageSetCacheFolderPath(CFURLRef folder) { CImageRecMgr::GetSharedInstance().SetCacheFolderPath(folder); }

void QVImageSetTileStoreType(int32_t type) { CImageRecMgr::GetSharedInstance().SetTileStoreType(type); }

int32_t QVImageGetDumpPurgeInfo(void) { return CImageRecMgr::GetSharedInstance().GetDumpPurgeInfo(); }

void QVImageSetDumpPurgeInfo(int32_t on) { CImageRecMgr::GetSharedInstance().SetDumpPurgeInfo(on); }

void QVImageDumpCacheInfo(void) { CImageRecMgr::GetSharedInstance().DumpInfo(); }

int QVImageShutdown(void) {
  return QVGuard([] { return CImageRecMgr::GetSharedInstance().Shutdown(); });
}

int QVImageGetScratchInfo(uint64_t* outBytesWritten, uint64_t* outBytesRead, CFStringRef* outFolderPath) {
  // All three pointers are required, and all three results are cleared before the guarded part, so
  // a failure there does not leave stale values.
  QV_REQUIRE_ARG(outBytesWritten && outBytesRead && outFolderPath, kQVResultBadParam);
  *outFolderPath = nullptr;
  *outBytesWritten = *outBytesRead = 0;
  return QVGuard([&] {
    // Without a store the call still succeeds, with zero counts and a null path.
    if (CTileStoreFile* store = CImageRecMgr::GetSharedInstance().GetStore()) {
      *outBytesWritten = store->GetBytesWritten();
      *outBytesRead = store->GetBytesRead();
      const std::string path = store->GetStorePathString();
      // An empty path stays null instead of becoming an empty string. A string that is made here
      // belongs to the caller, who releases it.
      if (!path.empty()) *outFolderPath = BaseCreateString(path);
    }
    return 0;
  });
}

int QVImageRegisterMsgListener(QVImageMsgCallback callback, void* refCon) {
  QV_REQUIRE_ARG(callback, kQVResultBadParam);
  return CImageRecMgr::GetSharedInstance().RegisterMsgListener(callback, refCon);
}

// The callback alone identifies the listener; the refCon given at registration is not asked for.
int QVImageUnRegisterMsgListener(QVImageMsgCallback callback) {
  QV_REQUIRE_ARG(callback, kQVResultBadParam);
  return CImageRecMgr::GetSharedInstance().UnregisterMsgListener(callback);
}

void QVImageDump(QVImageRef image, CFStringRef name, CFURLRef folder) {
  QV_REQUIRE_ARG(image, );
  // The function returns nothing, so the guard's result is dropped and a caller cannot tell from
  // here that a dump failed.
  QVGuard([&]() -> int {
    ImageOf(image)->Dump(name, folder);
    return 0;
  });
}

void QVImageDumpPath(QVImageRef image, CFStringRef name, CFStringRef folderPath) {
  QV_REQUIRE_ARG(image, );
  CFURLRef folder = nullptr;
  // Without a path the folder is "+raw" under the home folder kind. Both branches leave a
  // reference owned by this function, which the holder below releases.
  if (folderPath)
    folder = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, folderPath, kCFURLPOSIXPathStyle, true);
  else
    QVFileMgrGetFolderPathCopy(nullptr, kQVFolderHome, CFSTR("+raw"), &folder);
  CFHolder<CFURLRef> held(folder);
  // When no folder could be made, nothing is dumped.
  if (folder) QVImageDump(image, name, folder);
}

// Null arguments stay null strings, so a null folderPath reaches the default folder choice of
// QVImageDumpPath. The holders keep both strings alive until that call returns.
void QVImageDumpPathUTF8(QVImageRef image, const char* name, const char* folderPath) {
  CFHolder<CFStringRef> n(name ? BaseCreateString(name) : nullptr);
  CFHolder<CFStringRef> path(folderPath ? BaseCreateString(folderPath) : nullptr);
  QVImageDumpPath(image, n.get(), path.get());
}

void QVImageDumpCoherenceStateTileMap(QVImageRef image) {
  QV_REQUIRE_ARG(image, );
  ImageOf(image)->DumpCoherenceStateTileMap();
}

int64_t QVImageGetTotalImages(void) { return CImageRec::GetTotalImages(); }

void QVImageDumpImageReport(void) { CImageRec::DumpImageReport(); }

void QVImageResetImageTracking(void) { CImageRec::ResetImageTracking(); }

}  // extern "C"
