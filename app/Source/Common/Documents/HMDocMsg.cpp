// A freshly opened core document on its way to the main window.
#include "HMDocMsg.h"

#include <utility>

#include "QVDoc.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"

// Copies share the document and photo location, each taking its own references through setDoc and
// setInfo, while moves trade pointers through swap and leave the counts alone. Both assignments
// build a temporary and swap it in, so the old references go when that temporary is destroyed.
HMDocMsg::HMDocMsg(const HMDocMsg& other)
    : fPath(other.fPath), fStatus(other.fStatus), fProfileConverted(other.fProfileConverted) {
  setDoc(other.fDoc);
  setInfo(other.fLocation);
}

// The source receives the default members, null pointers and status 0, so its destructor has
// nothing to release.
HMDocMsg::HMDocMsg(HMDocMsg&& other) noexcept { swap(other); }

HMDocMsg& HMDocMsg::operator=(const HMDocMsg& other) {
  if (this != &other) {
    HMDocMsg copy(other);
    swap(copy);
  }
  return *this;
}

HMDocMsg& HMDocMsg::operator=(HMDocMsg&& other) noexcept {
  if (this != &other) {
    HMDocMsg moved(std::move(other));
    swap(moved);
  }
  return *this;
}

HMDocMsg::~HMDocMsg() {
  setDoc(nullptr);
  setInfo(nullptr);
}

void HMDocMsg::swap(HMDocMsg& other) noexcept {
  std::swap(fDoc, other.fDoc);
  std::swap(fPath, other.fPath);
  std::swap(fLocation, other.fLocation);
  std::swap(fStatus, other.fStatus);
  std::swap(fProfileConverted, other.fProfileConverted);
}

void HMDocMsg::setDoc(QVDocRef doc) {
  // Retaining first keeps the document alive when the one already held is set again.
  if (doc) QVDocRetain(doc);
  if (fDoc) QVDocRelease(fDoc);
  fDoc = doc;
}

void HMDocMsg::setInfo(QVPhotoLocation* location) {
  if (location) location->AddRef();
  if (fLocation) fLocation->Release();
  fLocation = location;
}

void HMDocMsg::setPath(CFURLRef url) {
  if (!url) {
    fPath = QVQtPath();
    return;
  }
  CFStringRef path = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
  fPath = QVQtPath(path ? QVQtCF::toQString(path) : QString());
  if (path) CFRelease(path);
}
