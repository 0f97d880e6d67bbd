// Product look-up for the command line, and the port file's path for messages.
#include "Products.h"

#include <CoreFoundation/CoreFoundation.h>

#include "QVUtilsString.h"

namespace qvtool {

// Looks up a product by its command-line name and finds the path of a product's port file. A
// failed look-up walks the library's product list to name the choices in the message. A path that
// cannot be made comes back empty, without a message.
QVProductRef FindProduct(const std::string& name, std::string& error) {
  CFStringRef text = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(name.data()),
                                             static_cast<CFIndex>(name.size()), kCFStringEncodingUTF8, false);
  QVProductRef product = text ? QVProductGetProduct(text, nullptr) : nullptr;
  if (text) CFRelease(text);
  if (product) return product;
  std::string known;
  if (CFArrayRef all = QVProductGetProductsCopy()) {
    for (CFIndex i = 0; i < CFArrayGetCount(all); ++i) {
      const auto p = static_cast<QVProductRef>(const_cast<void*>(CFArrayGetValueAtIndex(all, i)));
      const std::string n = QVUtilsCFStringToStdString(QVProductGetName(p));
      // The quotes are part of the search, so 'Ray' still gets listed after 'Ray Pro', while a
      // second product named 'Ray' is left out.
      if (known.find("'" + n + "'") == std::string::npos) known += (known.empty() ? "'" : ", '") + n + "'";
    }
    CFRelease(all);
  }
  error = "no product named '" + name + "'" + (known.empty() ? std::string() : "; the products are " + known);
  return nullptr;
}

std::string PortFilePath(QVProductRef product) {
  CFURLRef url = nullptr;
  if (QVProductGetSupportFileUrlCopy(product, true, kQVProductSupportData, nullptr, CFSTR("ServerData.plist"), false,
                                     &url) != 0 ||
      !url)
    return std::string();
  char path[4096];
  // A path too long for the buffer makes this false, and the caller gets the empty string.
  const bool ok = CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path);
  CFRelease(url);
  return ok ? path : std::string();
}

}  // namespace qvtool
