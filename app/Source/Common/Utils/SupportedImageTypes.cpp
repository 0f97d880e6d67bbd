// Supported image types from the format registry.
#include "SupportedImageTypes.h"

#include <functional>

#include "HMHostConfig.h"
#include "QVImageFormatDesc.h"
#include "QVQtCF.h"

namespace {

constexpr QVImageFormatType kRawType = 5;

// Calls visit with every extension of every format description, in the registry's order,
// and whether its format keeps transparency.
void ForEachExtension(const std::function<void(const QString&, bool)>& visit) {
  CFArrayRef descs = QVImageFormatGetImageFormatDescs();
  if (!descs) return;
  for (CFIndex i = 0, count = CFArrayGetCount(descs); i < count; ++i) {
    auto desc = (QVImageFormatDescRef)CFArrayGetValueAtIndex(descs, i);
    if (QVImageFormatDescGetType(desc) == kRawType) {
      // A basic edition might leave raw formats out; for now it keeps them like the others.
      (void)HMHostConfig::sharedInstance()->pelloraBasic();
    }
    bool transparent = QVImageFormatDescGetTransparency(desc);
    CFArrayRef extensions = QVImageFormatDescGetExtensions(desc);
    if (!extensions) continue;
    for (CFIndex e = 0, n = CFArrayGetCount(extensions); e < n; ++e)
      visit(QVQtCF::toQString(CFArrayGetValueAtIndex(extensions, e)), transparent);
  }
}

}  // namespace

SupportedImageTypes* SupportedImageTypes::instance() {
  static SupportedImageTypes* sInstance = nullptr;
  if (!sInstance) sInstance = new SupportedImageTypes();
  return sInstance;
}

SupportedImageTypes::SupportedImageTypes() {
  fFilterString = QStringLiteral("Images (");
  ForEachExtension([this](const QString& extension, bool transparent) {
    fExtensions.append(extension);
    QString pattern = QStringLiteral("*.%1").arg(extension);
    QString entry = QStringLiteral("%1 ").arg(pattern);
    fFilterString += entry;
    if (transparent) fFilterStringTransparent += entry;
    fFilterList.append(pattern);
  });
  fFilterString += QLatin1Char(')');
}

bool SupportedImageTypes::isSupported(const QString& extension) const {
  return fExtensions.contains(extension, Qt::CaseInsensitive);
}

QVQtPathFilter SupportedImageTypes::filterObject() const {
  QVQtPathFilter filter;
  filter.clearExtensions();
  ForEachExtension([&filter](const QString& extension, bool) { filter.addExtension(extension); });
  return filter;
}
