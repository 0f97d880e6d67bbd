// Exported product handle functions over the product registry.
#include "QVProduct.h"

#include <CoreFoundation/CFBundle.h>

#include "BaseProduct.h"
#include "BaseProductMgr.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {
BaseProduct* P(QVProductRef product) { return BaseProduct::From(product); }
BaseProductMgr& Registry() { return BaseProductMgr::GetSharedInstance(); }
QVProductRef H(BaseProduct* product) { return product ? product->Handle() : nullptr; }
}  // namespace

extern "C" {

QVProductRef QVProductGetProduct(CFStringRef name, CFStringRef version) {
  return QVGuardValue<QVProductRef>(nullptr, [&] { return H(Registry().GetProduct(name, version)); });
}

QVProductRef QVProductGetProductByID(QVProductIDType productID, CFStringRef version) {
  return QVGuardValue<QVProductRef>(nullptr, [&] { return H(Registry().GetProductByID(productID, version)); });
}

QVProductRef QVProductGetProductNamed(CFStringRef name) {
  return QVGuardValue<QVProductRef>(nullptr, [&] { return H(Registry().GetProductForFileName(name)); });
}

QVProductRef QVProductGetProductWithKTZPluginID(CFStringRef pluginID) {
  return QVGuardValue<QVProductRef>(nullptr, [&] { return H(Registry().GetProductWithKTZPluginID(pluginID)); });
}

CFArrayRef QVProductGetProductsCopy(void) {
  return QVGuardValue<CFArrayRef>(nullptr, [] { return Registry().GetProductsCopy(); });
}

CFArrayRef QVProductGetActiveProductsCopy(void) {
  return QVGuardValue<CFArrayRef>(nullptr, [] { return Registry().GetActiveProductsCopy(); });
}

#define QV_PRODUCT_GETTER(type, name, expression) \
  type name(QVProductRef product) {               \
    QV_REQUIRE_ARG(product, 0);                   \
    return P(product)->expression;                \
  }

QV_PRODUCT_GETTER(QVProductIDType, QVProductGetID, GetID())
QV_PRODUCT_GETTER(CFStringRef, QVProductGetName, GetName())
QV_PRODUCT_GETTER(CFStringRef, QVProductGetDisplayName, GetDisplayName())
QV_PRODUCT_GETTER(CFStringRef, QVProductGetVersion, GetVersion())
QV_PRODUCT_GETTER(int32_t, QVProductGetVersionBCD, GetVersionBCD())
QV_PRODUCT_GETTER(CFStringRef, QVProductGetPresetExt, GetPresetExt())
QV_PRODUCT_GETTER(CFStringRef, QVProductGetKTZPluginID, GetKTZPluginID())
QV_PRODUCT_GETTER(CFStringRef, QVProductGetPrefName, GetPrefName())
QV_PRODUCT_GETTER(CFStringRef, QVProductGetPrefFolder, GetPrefFolder())
QV_PRODUCT_GETTER(uint32_t, QVProductGetBorders, GetBorders())
QV_PRODUCT_GETTER(uint32_t, QVProductGetTextures, GetTextures())
QV_PRODUCT_GETTER(uint32_t, QVProductGetColorTables, GetColorTables())
QV_PRODUCT_GETTER(uint32_t, QVProductGetCustomBrushes, GetCustomBrushes())
QV_PRODUCT_GETTER(uint32_t, QVProductGetSunFlares, GetSunFlares())
QV_PRODUCT_GETTER(uint32_t, QVProductGetSkies, GetSkies())
QV_PRODUCT_GETTER(uint32_t, QVProductGetWatermarks, GetWatermarks())
QV_PRODUCT_GETTER(uint32_t, QVProductGetFilmGrains, GetFilmGrains())
QV_PRODUCT_GETTER(uint32_t, QVProductGetBackgrounds, GetBackgrounds())
QV_PRODUCT_GETTER(CFStringRef, QVProductGetHelperServiceName, GetHelperServiceName())
QV_PRODUCT_GETTER(CFStringRef, QVProductGetHelperServiceDisplayName, GetHelperServiceDisplayName())

#undef QV_PRODUCT_GETTER

uint32_t QVProductGetBordersTexturesFlat(QVProductRef) { return 0; }

CFStringRef QVProductGetBundleID(QVProductRef) { return CFBundleGetIdentifier(CFBundleGetMainBundle()); }

int QVProductGetLaunchURL(QVProductRef product, CFURLRef* outURL) {
  QV_REQUIRE_ARG(product && outURL, kQVResultBadParam);
  return QVGuard([&] { return P(product)->GetLaunchURL(outURL); });
}

int QVProductGetBundleURLCopy(QVProductRef product, CFURLRef* outURL) {
  QV_REQUIRE_ARG(product && outURL, kQVResultBadParam);
  *outURL = nullptr;
  return QVGuard([&] {
    CFURLRef url = nullptr;
    int result = P(product)->GetLaunchURL(&url);
    if (result != 0) {
      QV_LOG_EVENT(result);
      return result;
    }
    *outURL = static_cast<CFURLRef>(CFRetain(url));
    return 0;
  });
}

int QVProductLaunch(QVProductRef product, CFArrayRef arguments, uint32_t flags, int32_t* outPID) {
  QV_REQUIRE_ARG(product && outPID, kQVResultBadParam);
  return QVGuard([&] { return P(product)->Launch(arguments, flags, outPID); });
}

int QVProductGetSupportURLCopy(QVProductRef product, bool userScope, QVProductSupportType type, CFStringRef subPath,
                               bool create, CFURLRef* outURL) {
  QV_REQUIRE_ARG(product && outURL, kQVResultBadParam);
  return QVGuard([&] { return P(product)->GetSupportUrlCopy(userScope, type, subPath, create, outURL); });
}

int QVProductGetSupportFileUrlCopy(QVProductRef product, bool userScope, QVProductSupportType type, CFStringRef subPath,
                                   CFStringRef fileName, bool create, CFURLRef* outURL) {
  QV_REQUIRE_ARG(product && fileName && outURL, kQVResultBadParam);
  return QVGuard([&] { return P(product)->GetSupportFileUrlCopy(userScope, type, subPath, fileName, create, outURL); });
}

int QVProductCreatePresetPath(QVProductRef product, CFStringRef subPath, CFStringRef presetName, bool factory,
                              CFURLRef* outURL) {
  QV_REQUIRE_ARG(product && presetName && outURL, kQVResultBadParam);
  return QVGuard([&] { return P(product)->CreatePresetPath(subPath, presetName, factory, outURL); });
}

int QVProductGetLogFilePathCopy(QVProductRef product, CFURLRef* outURL) {
  QV_REQUIRE_ARG(product && outURL, kQVResultBadParam);
  return QVGuard([&] { return P(product)->GetLogFilePathCopy(outURL); });
}

int QVProductGetZarvoUrlCopy(bool userScope, bool unused, CFURLRef* outURL) {
  QV_REQUIRE_ARG(outURL, kQVResultBadParam);
  return QVGuard([&] { return BaseProduct::GetZarvoUrlCopy(userScope, unused, outURL); });
}

int QVProductGetIPCPort(QVProductRef product, uint32_t* outPID, uint16_t* outPort) {
  return QVProductGetIPCPort2(product, kQVProductIPCPortFile, outPID, outPort);
}

int QVProductGetIPCPort2(QVProductRef product, QVProductIPCPortSrcType source, uint32_t* outPID, uint16_t* outPort) {
  QV_REQUIRE_ARG(product && outPID && outPort, kQVResultBadParam);
  return QVGuard([&] { return P(product)->GetIPCPort(source, outPID, outPort, nullptr); });
}

int QVProductGetIPCPort3(QVProductRef product, QVProductIPCPortSrcType source, uint32_t* outPID, uint16_t* outPort,
                         CFStringRef* outToken) {
  QV_REQUIRE_ARG(product && outPID && outPort && outToken, kQVResultBadParam);
  *outToken = nullptr;
  return QVGuard([&] { return P(product)->GetIPCPort(source, outPID, outPort, outToken); });
}

int QVProductGetHelperIPCPort(QVProductRef product, QVProductIPCPortSrcType source, uint16_t* outPort) {
  QV_REQUIRE_ARG(product && outPort, kQVResultBadParam);
  return QVGuard([&] { return P(product)->GetHelperIPCPort(source, outPort, nullptr); });
}

int QVProductGetHelperIPCPort2(QVProductRef product, QVProductIPCPortSrcType source, uint16_t* outPort,
                               CFStringRef* outToken) {
  QV_REQUIRE_ARG(product && outPort && outToken, kQVResultBadParam);
  *outToken = nullptr;
  return QVGuard([&] { return P(product)->GetHelperIPCPort(source, outPort, outToken); });
}

int QVProductWriteHelperServerData(QVProductRef product, uint16_t port) {
  return QVProductWriteHelperServerData3(product, port, nullptr, nullptr);
}

int QVProductWriteHelperServerData2(QVProductRef product, uint16_t port, CFStringRef version) {
  return QVProductWriteHelperServerData3(product, port, version, nullptr);
}

int QVProductWriteHelperServerData3(QVProductRef product, uint16_t port, CFStringRef version, CFStringRef token) {
  QV_REQUIRE_ARG(product, kQVResultBadParam);
  return QVGuard([&] { return P(product)->WriteHelperServerData(port, version, token); });
}

int QVProductReadHelperServerData(QVProductRef product, uint16_t* outPort, int32_t* outPID) {
  CFStringRef version = nullptr;
  int result = QVProductReadHelperServerDataCopy2(product, outPort, outPID, &version);
  if (version) CFRelease(version);
  return result;
}

int QVProductReadHelperServerDataCopy2(QVProductRef product, uint16_t* outPort, int32_t* outPID,
                                       CFStringRef* outVersion) {
  CFStringRef token = nullptr;
  int result = QVProductReadHelperServerDataCopy3(product, outPort, outPID, outVersion, &token);
  if (token) CFRelease(token);
  return result;
}

int QVProductReadHelperServerDataCopy3(QVProductRef product, uint16_t* outPort, int32_t* outPID,
                                       CFStringRef* outVersion, CFStringRef* outToken) {
  QV_REQUIRE_ARG(product && outPort && outPID && outVersion && outToken, kQVResultBadParam);
  *outPort = 0;
  *outPID = 0;
  *outVersion = nullptr;
  *outToken = nullptr;
  return QVGuard([&] {
    BaseServerData data;
    int result = P(product)->ReadHelperServerDataCopy(&data);
    *outPort = data.port;
    *outPID = data.pid;
    std::swap(*outVersion, data.version);
    std::swap(*outToken, data.token);
    return result;
  });
}

int QVProductDeleteHelperServerData(QVProductRef product) {
  QV_REQUIRE_ARG(product, kQVResultBadParam);
  return QVGuard([&] { return P(product)->DeleteHelperServerData(); });
}

}  // extern "C"
