// Port files of products named by the caller, and per-launch server tokens.
#include "QVUtilsServerData.h"

#include <sys/random.h>

#include <cerrno>

#include "BaseProduct.h"
#include "BaseProductMgr.h"
#include "QVFileMgr.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {

// The product a file-level function names; null (1005 logged) for an unknown name.
BaseProduct* ProductNamed(CFStringRef name) {
  BaseProduct* product = BaseProductMgr::GetSharedInstance().GetProductForFileName(name);
  if (!product) QV_LOG_EVENT(kQVResultBadParam);
  return product;
}

}  // namespace

extern "C" {

int QVUtilsWriteServerData(CFStringRef productName, uint16_t port) {
  return QVUtilsWriteServerData2(productName, port, nullptr);
}

int QVUtilsWriteServerData2(CFStringRef productName, uint16_t port, CFStringRef token) {
  QV_REQUIRE_ARG(productName, kQVResultBadParam);
  return QVGuard([&] {
    BaseProduct* product = ProductNamed(productName);
    CFURLRef url = nullptr;
    int result = product ? product->CreateServerDataPath(&url) : static_cast<int>(kQVResultBadParam);
    if (result == 0) {
      result = BaseProduct::WriteServerDataFile(url, port, nullptr, token);
      CFRelease(url);
    }
    if (result != 0) QVLogWithParams(1, nullptr, result, CFSTR("QVUtilsWriteServerData failed"));
    return result;
  });
}

int QVUtilsReadServerData(CFStringRef productName, uint16_t* outPort, int32_t* outPID) {
  CFStringRef token = nullptr;
  int result = QVUtilsReadServerData2(productName, outPort, outPID, &token);
  if (token) CFRelease(token);
  return result;
}

int QVUtilsReadServerData2(CFStringRef productName, uint16_t* outPort, int32_t* outPID, CFStringRef* outToken) {
  QV_REQUIRE_ARG(productName && outPort && outPID && outToken, kQVResultBadParam);
  *outPort = 0;
  *outPID = 0;
  *outToken = nullptr;
  return QVGuard([&] {
    BaseProduct* product = ProductNamed(productName);
    if (!product) return static_cast<int>(kQVResultBadParam);
    CFURLRef url = nullptr;
    int result = product->CreateServerDataPath(&url);
    if (result != 0) {
      QV_LOG_EVENT(result);
      return result;
    }
    BaseServerData data;
    result = BaseProduct::ReadServerDataCopy(url, &data);
    CFRelease(url);
    if (result != 0) {
      QV_LOG_EVENT(result);
      return result;
    }
    *outPort = data.port;
    *outPID = data.pid;
    std::swap(*outToken, data.token);
    return 0;
  });
}

int QVUtilsDeleteServerData(CFStringRef productName) {
  QV_REQUIRE_ARG(productName, kQVResultBadParam);
  return QVGuard([&] {
    BaseProduct* product = ProductNamed(productName);
    if (!product) return static_cast<int>(kQVResultBadParam);
    CFURLRef url = nullptr;
    int result = product->CreateServerDataPath(&url);
    if (result != 0) {
      QV_LOG_EVENT(result);
      return result;
    }
    BaseProduct::DeleteOwnServerData(url);  // only the file this process wrote
    CFRelease(url);
    return 0;
  });
}

int QVUtilsCreateServerToken(CFStringRef* outToken) {
  QV_REQUIRE_ARG(outToken, kQVResultBadParam);
  *outToken = nullptr;
  unsigned char bytes[16];
  size_t filled = 0;
  while (filled < sizeof bytes) {
    ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      QV_LOG_EVENT(err);
      return err;
    }
    filled += static_cast<size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  char text[2 * sizeof bytes + 1];
  for (size_t i = 0; i < sizeof bytes; ++i) {
    text[2 * i] = kHex[bytes[i] >> 4];
    text[2 * i + 1] = kHex[bytes[i] & 15];
  }
  text[sizeof text - 1] = '\0';
  *outToken = CFStringCreateWithCString(nullptr, text, kCFStringEncodingASCII);
  if (!*outToken) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  return 0;
}

}  // extern "C"
