// A camera setting table's entry read from its property-list dictionary.
#include "HMCameraSetting.h"

#include <CoreFoundation/CFString.h>

#include "CCameraProtocol.h"
#include "QVQtCF.h"
#include "QVUtilsDictionary.h"

// Copies one table entry out of its dictionary into the members, then serves the label by camera
// make. A text key that is missing leaves its member as it was, and a value of 0 leaves the entry
// not set.
int HMCameraSetting::load(CFDictionaryRef entry) {
  fValue = QVUtilsCFDictionaryGetValueInt(entry, CFSTR("value"));
  if (CFStringRef canon = QVUtilsCFDictionaryGetValueCFStringRef(entry, CFSTR("canon")))
    fCanonCode = QVQtCF::toQString(canon);
  if (CFStringRef text = QVUtilsCFDictionaryGetValueCFStringRef(entry, CFSTR("text")))
    fText = QVQtCF::toQString(text);
  if (CFStringRef nikon = QVUtilsCFDictionaryGetValueCFStringRef(entry, CFSTR("text_nikon")))
    fNikonText = QVQtCF::toQString(nikon);
  fSet = fValue != 0;
  return 0;
}

QString HMCameraSetting::text(int32_t make) const {
  // An entry without its own Nikon text falls back to the common one.
  if (make == CCameraProtocol::kCameraMakeNikon) return fNikonText.isEmpty() ? fText : fNikonText;
  if (make == CCameraProtocol::kCameraMakeCanon) return fText;
  return {};
}
