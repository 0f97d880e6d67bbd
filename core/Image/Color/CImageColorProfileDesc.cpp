// CImageColorProfileDesc: held strings replaced by retain-then-release.
#include "CImageColorProfileDesc.h"

// Keeps one reference on each string a description holds: setters and destructor all go through
// Replace, which retains the new value before releasing the old, so setting the string already
// held cannot free it.
CImageColorProfileDesc::~CImageColorProfileDesc() {
  Replace(fDisplayName, nullptr);
  Replace(fName, nullptr);
  Replace(fPath, nullptr);
}

void CImageColorProfileDesc::Replace(CFStringRef& field, CFStringRef value) {
  if (value) CFRetain(value);
  if (field) CFRelease(field);
  field = value;
}

void CImageColorProfileDesc::SetDisplayName(CFStringRef name) { Replace(fDisplayName, name); }
void CImageColorProfileDesc::SetName(CFStringRef name) { Replace(fName, name); }
void CImageColorProfileDesc::SetPath(CFStringRef path) { Replace(fPath, path); }
