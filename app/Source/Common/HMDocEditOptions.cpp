// Edit options and their stored form.
#include "HMDocEditOptions.h"

#include "QVQtCF.h"
#include "QVUtilsPlist.h"

namespace {

constexpr qsizetype kMaxBytes = 64 * 1024;

void SetInt(CFMutableDictionaryRef dictionary, CFStringRef key, int value) {
  QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &value));
  CFDictionarySetValue(dictionary, key, number.get());
}

void GetInt(CFDictionaryRef dictionary, CFStringRef key, int* value) {
  CFTypeRef number = CFDictionaryGetValue(dictionary, key);
  int read = 0;
  if (number && CFGetTypeID(number) == CFNumberGetTypeID() &&
      CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberIntType, &read))
    *value = read;
}

}  // namespace

void HMDocEditOptions::save(QByteArray& bytes) const {
  QVQtCF::Ref<CFMutableDictionaryRef> dictionary(
      CFDictionaryCreateMutable(nullptr, 7, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  SetInt(dictionary.get(), CFSTR("action"), action);
  SetInt(dictionary.get(), CFSTR("bit_depth"), bitDepth);
  SetInt(dictionary.get(), CFSTR("resolution"), resolution);
  SetInt(dictionary.get(), CFSTR("resolution_unit"), resolutionUnit);
  SetInt(dictionary.get(), CFSTR("file_format"), fileFormat);
  SetInt(dictionary.get(), CFSTR("smart"), smart ? 1 : 0);
  QVQtCF::Ref<CFStringRef> profile(QVQtCF::createString(colorProfile));
  CFDictionarySetValue(dictionary.get(), CFSTR("color_profile"), profile.get());
  QVQtCF::Ref<CFDataRef> data(QVUtilsCreateXMLData(nullptr, dictionary.get()));
  bytes = QVQtCF::toByteArray(data.get());
}

int HMDocEditOptions::load(const QByteArray& bytes) {
  CFPropertyListRef list = QVQtCF::createPropertyList(bytes, kMaxBytes);
  QVQtCF::Ref<CFPropertyListRef> holder(list);
  if (!list || CFGetTypeID(list) != CFDictionaryGetTypeID()) return -1;
  auto dictionary = static_cast<CFDictionaryRef>(list);
  GetInt(dictionary, CFSTR("action"), &action);
  GetInt(dictionary, CFSTR("bit_depth"), &bitDepth);
  GetInt(dictionary, CFSTR("resolution"), &resolution);
  GetInt(dictionary, CFSTR("resolution_unit"), &resolutionUnit);
  GetInt(dictionary, CFSTR("file_format"), &fileFormat);
  int smartValue = smart ? 1 : 0;
  GetInt(dictionary, CFSTR("smart"), &smartValue);
  smart = smartValue != 0;
  CFTypeRef profile = CFDictionaryGetValue(dictionary, CFSTR("color_profile"));
  if (profile && CFGetTypeID(profile) == CFStringGetTypeID()) colorProfile = QVQtCF::toQString(profile);
  return 0;
}
