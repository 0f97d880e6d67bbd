// The product registry over the product table.
#include "BaseProductMgr.h"

#include "QVBase.h"
#include "QVFileMgr.h"
#include "QVProductNames.h"

namespace {
CFStringRef VersionOrCurrent(CFStringRef version) { return version ? version : kQVProductVersionNumber; }
}  // namespace

BaseProductMgr& BaseProductMgr::GetSharedInstance() {
  static BaseProductMgr* shared = [] {
    auto* mgr = new BaseProductMgr;  // never destroyed: handles stay valid for the process
    mgr->Initialize();
    return mgr;
  }();
  return *shared;
}

BaseProductMgr::BaseProductMgr()
    : fProducts(
          CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, QVUtilsGetDictionaryValueCallbacks())),
      fProductList(CFArrayCreateMutable(nullptr, 0, QVUtilsGetArrayCallbacks())),
      fKeys(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)) {}

BaseProductMgr::~BaseProductMgr() {
  CFRelease(fProducts);
  CFRelease(fProductList);
  CFRelease(fKeys);
}

int BaseProductMgr::Initialize() {
  for (const _ProductDef* row = GetProductDefs(); row->key; ++row) {
    QVRef<BaseProduct> product(new BaseProduct);
    product->Load(*row);
    CFStringRef key =
        CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@%@"), row->key, VersionOrCurrent(row->version));
    CFDictionarySetValue(fProducts, key, product.get());  // a later row with the same key wins
    CFRelease(key);
    CFArrayAppendValue(fProductList, product.get());
    CFArrayAppendValue(fKeys, row->key);
  }
  return 0;
}

BaseProduct* BaseProductMgr::GetProduct(CFStringRef name, CFStringRef version) const {
  if (!name) return nullptr;
  CFStringRef key = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@%@"), name, VersionOrCurrent(version));
  auto* product = static_cast<BaseProduct*>(const_cast<void*>(CFDictionaryGetValue(fProducts, key)));
  CFRelease(key);
  return product;
}

BaseProduct* BaseProductMgr::GetProductByID(QVProductIDType id, CFStringRef version) const {
  CFStringRef wanted = VersionOrCurrent(version);
  for (CFIndex i = 0, n = CFArrayGetCount(fProductList); i < n; ++i) {
    auto* product = static_cast<BaseProduct*>(const_cast<void*>(CFArrayGetValueAtIndex(fProductList, i)));
    CFStringRef v = product->GetVersion();
    if (product->GetID() == id && v && CFStringCompare(v, wanted, kCFCompareCaseInsensitive) == kCFCompareEqualTo)
      return product;
  }
  return nullptr;
}

BaseProduct* BaseProductMgr::GetProductWithKTZPluginID(CFStringRef pluginID) const {
  if (!pluginID) return nullptr;
  for (CFIndex i = 0, n = CFArrayGetCount(fProductList); i < n; ++i) {
    auto* product = static_cast<BaseProduct*>(const_cast<void*>(CFArrayGetValueAtIndex(fProductList, i)));
    CFStringRef id = product->GetKTZPluginID();
    if (id && CFStringCompare(id, pluginID, 0) == kCFCompareEqualTo) return product;
  }
  return nullptr;
}

BaseProduct* BaseProductMgr::GetProductForFileName(CFStringRef name) const {
  if (BaseProduct* product = GetProduct(name, nullptr)) return product;
  if (!name) return nullptr;
  for (CFIndex i = 0, n = CFArrayGetCount(fKeys); i < n; ++i) {
    if (CFEqual(CFArrayGetValueAtIndex(fKeys, i), name))
      return static_cast<BaseProduct*>(const_cast<void*>(CFArrayGetValueAtIndex(fProductList, i)));
  }
  return nullptr;
}

CFArrayRef BaseProductMgr::GetProductsCopy() const { return CFArrayCreateCopy(nullptr, fProductList); }

CFArrayRef BaseProductMgr::GetActiveProductsCopy() const {
  CFMutableArrayRef active = CFArrayCreateMutable(nullptr, 0, QVUtilsGetArrayCallbacks());
  for (CFIndex i = 0, n = CFArrayGetCount(fProductList); i < n; ++i) {
    auto* product = static_cast<BaseProduct*>(const_cast<void*>(CFArrayGetValueAtIndex(fProductList, i)));
    CFURLRef folder = nullptr;
    if (product->GetSupportURLInternal(false, false, &folder) == 0 && folder && QVFileMgrPathExists(folder))
      CFArrayAppendValue(active, product);
  }
  return active;
}
