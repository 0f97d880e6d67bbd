// Application utilities: file tests through the document framework.
#include "HMUtils.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVSmartRSRC.h"

namespace {
using URLHolder = QVQtCF::Ref<CFURLRef>;
}  // namespace

// The type from the format registry as an int, taken from the path's URL; 0 when no URL can be
// made from the path.
int HMUtils::fileFormatType(const QString& path) {
  URLHolder url(QVQtPathUtils::createURL(QVQtPath(path)));
  return url.get() ? int(QVImageFormatGetTypeFromPath(url.get())) : 0;
}

// The caller owns the record it gets and must release it, as isSmart does right after its null
// test.
QVSmartRSRCRef HMUtils::getSmartRSRCCopy(QVQtPath& path) {
  URLHolder url(QVQtPathUtils::createURL(path));
  return url.get() ? QVImageFormatGetSmartRSRCCopy(url.get()) : nullptr;
}

bool HMUtils::isSmart(QVQtPath& path) {
  QVSmartRSRCRef record = getSmartRSRCCopy(path);
  if (!record) return false;
  QVSmartRSRCRelease(record);
  return true;
}

bool HMUtils::fileIsProxy(QVQtPath& path) {
  URLHolder url(QVQtPathUtils::createURL(path));
  return url.get() && QVImageFormatIsProxyFile(url.get());
}

bool HMUtils::fileSupportedForEdit(QVQtPath& path) {
  URLHolder url(QVQtPathUtils::createURL(path));
  if (!url.get()) return false;
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  if (!options) return false;
  // Metadata is enough here, as the document is asked for nothing but its colour space.
  QVImageFormatOptionsSetMetaDataOnly(options, true);
  QVDocRef doc = nullptr;
  int result = QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &doc);
  // The document is tested apart from the result and released whatever the result was, so a failed
  // load that still set it leaks nothing.
  bool rgb = result == 0 && doc && QVDocGetColorSpaceType(doc) == 2;
  if (doc) QVDocRelease(doc);
  QVImageFormatOptionsRelease(options);
  return rgb;
}
