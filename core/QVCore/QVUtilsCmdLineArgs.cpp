// The hand-over of command-line arguments to the application through "CmdLineArgs.plist".
#include "QVUtilsServerData.h"

#include <string>

#include "BaseFileMgrUtil.h"
#include "BaseProduct.h"
#include "BaseProductMgr.h"
#include "CBaseCoreFile.h"
#include "QVFileMgr.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "QVUtilsPlist.h"

namespace {

// The hand-over file of the product with that name; 0 or the look-up's code.
int HandOverURL(CFStringRef name, CFURLRef* outURL) {
  *outURL = nullptr;
  BaseProduct* product = BaseProductMgr::GetSharedInstance().GetProductForFileName(name);
  if (!product) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return product->CreateCmdLineArgsPath(outURL);
}

}  // namespace

extern "C" {

int QVUtilsWriteCmdLineArgs(CFStringRef productName, CFPropertyListRef arguments) {
  QV_REQUIRE_ARG(productName && arguments, kQVResultBadParam);
  return QVGuard([&] {
    CFURLRef url = nullptr;
    int result = HandOverURL(productName, &url);
    if (result != 0) {
      QV_LOG_EVENT(result);
      return result;
    }
    CFHolder<CFURLRef> holder(url);
    CFHolder<CFDataRef> xml(QVUtilsCreateXMLData(nullptr, arguments));
    std::string path;
    if (!xml) {
      result = kQVResultPlistWrite;
    } else if (!BaseURLToPath(url, &path)) {
      result = kQVResultBadParam;
    } else {
      result = CBaseCoreFile::WriteFileContentsPath(xml.get(), path, 0600);
    }
    QV_LOG_EVENT(result);
    return result;
  });
}

int QVUtilsReadCmdLineArgs(CFStringRef productName, CFPropertyListRef* outArguments) {
  QV_REQUIRE_ARG(productName && outArguments, kQVResultBadParam);
  *outArguments = nullptr;
  return QVGuard([&] {
    CFURLRef url = nullptr;
    int result = HandOverURL(productName, &url);
    if (result != 0) {
      QV_LOG_EVENT(result);
      return result;
    }
    CFHolder<CFURLRef> holder(url);
    CFDataRef data = nullptr;
    result = CBaseCoreFile::GetSmallFileContentsCopy(url, BaseProduct::kExchangeFileMaxBytes, &data);
    if (result != 0) {
      QV_LOG_EVENT(result);
      return result;
    }
    CFPropertyListRef list = nullptr;
    QVUtilsCreatePropertyListFromData(data, kCFPropertyListImmutable, &list);
    CFRelease(data);
    if (!list) return -1;  // kept, so that nothing handed over is lost
    QVFileMgrDeleteFile(url);
    *outArguments = list;
    return 0;
  });
}

}  // extern "C"
