// Exported unzip handle functions: each checks its arguments, then calls the reader
// behind the handle with exceptions kept inside.
#include "QVZip.h"

#include "CBaseZipReader.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {
CUnZipArchive* Z(QVUnzipRef unzip) { return CUnZipArchive::From(unzip); }
}  // namespace

extern "C" {

QVUnzipRef QVUnzipCreate(void) {
  return QVGuardValue<QVUnzipRef>(nullptr, [] { return (new CUnZipArchive)->Handle(); });
}

void QVUnzipRetain(QVUnzipRef unzip) {
  QV_REQUIRE_ARG(unzip, );
  Z(unzip)->AddRef();
}

void QVUnzipRelease(QVUnzipRef unzip) {
  QV_REQUIRE_ARG(unzip, );
  Z(unzip)->Release();
}

int QVUnzipOpen(QVUnzipRef unzip, CFURLRef url) {
  QV_REQUIRE_ARG(unzip, kQVResultBadParam);
  QV_REQUIRE_ARG(url, kQVResultBadParam);
  int result = QVGuard([&] { return Z(unzip)->openArchiveUrl(url) ? 0 : -1; });
  return result == 0 ? 0 : -1;
}

int QVUnzipSetFirstFileCurrent(QVUnzipRef unzip) {
  QV_REQUIRE_ARG(unzip, kQVResultBadParam);
  return QVGuard([&] { return Z(unzip)->setFirstFileCurrent(); });
}

int QVUnzipSetNextFileCurrent(QVUnzipRef unzip) {
  QV_REQUIRE_ARG(unzip, kQVResultBadParam);
  return QVGuard([&] { return Z(unzip)->setNextFileCurrent(); });
}

int QVUnzipSetFileCurrent(QVUnzipRef unzip, CFStringRef name) {
  QV_REQUIRE_ARG(unzip, kQVResultBadParam);
  QV_REQUIRE_ARG(name, kQVResultBadParam);
  return QVGuard([&] { return Z(unzip)->setFileCurrent(name); });
}

CFStringRef QVUnzipGetCurrentFileNameCopy(QVUnzipRef unzip) {
  QV_REQUIRE_ARG(unzip, nullptr);
  return QVGuardValue<CFStringRef>(nullptr, [&] { return Z(unzip)->getCurrentFileNameCopy(); });
}

int QVUnzipCurrentFileUncompressedSize(QVUnzipRef unzip, uint64_t* outSize) {
  QV_REQUIRE_ARG(unzip, kQVResultBadParam);
  QV_REQUIRE_ARG(outSize, kQVResultBadParam);
  *outSize = 0;
  return QVGuard([&] { return Z(unzip)->getCurrentFileUncompressedSize(outSize); });
}

int QVUnzipCurrentFileAttributes(QVUnzipRef unzip, uint64_t* outCompressedSize, uint32_t* outUnixMode) {
  QV_REQUIRE_ARG(unzip, kQVResultBadParam);
  QV_REQUIRE_ARG(outCompressedSize, kQVResultBadParam);
  QV_REQUIRE_ARG(outUnixMode, kQVResultBadParam);
  *outCompressedSize = 0;
  *outUnixMode = 0;
  return QVGuard([&] { return Z(unzip)->getCurrentFileAttributes(outCompressedSize, outUnixMode); });
}

int QVUnzipReadCurrentFile(QVUnzipRef unzip, void* buffer, int32_t length, int32_t* outCount) {
  QV_REQUIRE_ARG(unzip, kQVResultBadParam);
  QV_REQUIRE_ARG(outCount, kQVResultBadParam);
  *outCount = 0;
  QV_REQUIRE_ARG(buffer, kQVResultBadParam);
  return QVGuard([&] {
    int read = Z(unzip)->readCurrentFile(buffer, length);
    if (read < 0) return -1;
    *outCount = read;
    return 0;
  });
}

int QVUnzipExtractCurrentFileInto(QVUnzipRef unzip, CFURLRef folder) {
  QV_REQUIRE_ARG(unzip, kQVResultBadParam);
  QV_REQUIRE_ARG(folder, kQVResultBadParam);
  return QVGuard([&] { return Z(unzip)->extractCurrentFileInto(folder); });
}

int QVUnzipSetWriteLimit(QVUnzipRef unzip, uint64_t bytes) {
  QV_REQUIRE_ARG(unzip, kQVResultBadParam);
  Z(unzip)->setWriteLimit(bytes);
  return 0;
}

int QVUnzipExtractCurrentFile(QVUnzipRef unzip, CFURLRef url) {
  QV_REQUIRE_ARG(unzip, kQVResultBadParam);
  QV_REQUIRE_ARG(url, kQVResultBadParam);
  return QVGuard([&] { return Z(unzip)->extractCurrentFile(url); });
}

}  // extern "C"
