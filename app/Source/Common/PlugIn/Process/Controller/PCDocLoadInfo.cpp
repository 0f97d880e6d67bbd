// One entry of the image file loader.
#include "PCDocLoadInfo.h"


#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVPhotoLocation.h"

// Keeps the reference counts of one loader entry balanced through construction, copying and
// destruction. The controller, location and host document go through setters that take the new
// reference before dropping the old, while the builder is a plain pointer that is never counted.
PCDocLoadInfo::PCDocLoadInfo(QVPhotoLocation* location) { setLocation(location); }

PCDocLoadInfo::PCDocLoadInfo(QVDocRef doc) { setNativeDoc(doc); }

// The field initialisers have already set the pointers to null, so the assignment finds nothing to
// release.
PCDocLoadInfo::PCDocLoadInfo(const PCDocLoadInfo& other) { *this = other; }

PCDocLoadInfo& PCDocLoadInfo::operator=(const PCDocLoadInfo& other) {
  if (this == &other) return *this;
  loadError = other.loadError;
  buildError = other.buildError;
  docBuilder = other.docBuilder;
  setDocCtrlr(other.docCtrlr);
  setNativeDoc(other.nativeDoc);
  setLocation(other.location);
  invalidDepthAndColor = other.invalidDepthAndColor;
  partiallyLoaded = other.partiallyLoaded;
  return *this;
}

PCDocLoadInfo::~PCDocLoadInfo() {
  setDocCtrlr(nullptr);
  setNativeDoc(nullptr);
  setLocation(nullptr);
}

void PCDocLoadInfo::setDocCtrlr(QVCoreStackDocCtrlr* controller) {
  // Taking the new reference first keeps the object alive when the same pointer is set again and
  // this entry holds the last reference.
  if (controller) controller->AddRef();
  if (docCtrlr) docCtrlr->Release();
  docCtrlr = controller;
}

void PCDocLoadInfo::setDocBuilder(QVCoreStackDocBuilder* builder) { docBuilder = builder; }

void PCDocLoadInfo::setLocation(QVPhotoLocation* value) {
  if (value) value->AddRef();
  if (location) location->Release();
  location = value;
}

void PCDocLoadInfo::setNativeDoc(QVDocRef doc) {
  if (doc) QVDocRetain(doc);
  if (nativeDoc) QVDocRelease(nativeDoc);
  nativeDoc = doc;
}
