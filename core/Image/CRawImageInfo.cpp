// Raw image infos and their C interface.
#include "CRawImageInfo.h"

#include <new>

#include "QVGuard.h"
#include "QVImage.h"

namespace {
// A plain cast without a check, so the C functions test the handle for null before they use the
// result.
CCFAImageInfo* CFAOf(QVCFAImageInfoRef info) { return reinterpret_cast<CCFAImageInfo*>(info); }
LinearImageInfo* LinearOf(QVLinearImageInfoRef info) { return reinterpret_cast<LinearImageInfo*>(info); }
}  // namespace

CCFAImageInfo::~CCFAImageInfo() {
  if (fImage) QVImageRelease(fImage);
}

// The new image is retained before the old one is released, so setting the image already held
// cannot drop its last reference in between. Null just clears the field.
void CCFAImageInfo::setImage(struct __QVImage* image) {
  if (image) QVImageRetain(image);
  if (fImage) QVImageRelease(fImage);
  fImage = image;
}

// The caller gets the copy with one reference to give back. outInfo stays null until the copy is
// complete, and on an early return the QVRef gives up the half-made one.
int CCFAImageInfo::createCopy(CCFAImageInfo** outInfo, bool shareImage) const {
  *outInfo = nullptr;
  QVRef<CCFAImageInfo> copy(new (std::nothrow) CCFAImageInfo());
  if (!copy) {
    QV_LOG_EVENT(kQVResultNoMemory);
    return kQVResultNoMemory;
  }
  copy->fOrientation = fOrientation;
  // The version is carried over, not raised: a copy of a version 1 info stays at 1, though a new
  // info starts at kCurrentVersion.
  copy->fVersion = fVersion;
  copy->fPattern = fPattern;
  copy->fFixHotPixels = fFixHotPixels;
  if (fImage && shareImage) {
    copy->setImage(fImage);
  } else if (fImage) {
    // The new image comes with a reference that belongs to this code, so the field is set
    // directly; setImage would add a second one that nothing releases.
    QVImageRef image = nullptr;
    if (int err = QVImageCreateCopy(fImage, &image)) {
      QV_LOG_EVENT(err);
      return err;
    }
    copy->fImage = image;  // the copy's one reference
  }
  *outInfo = copy.Detach();
  return 0;
}

LinearImageInfo::~LinearImageInfo() {
  if (fProxyData) CFRelease(fProxyData);
}

// Retains first, as setImage does, so the data already held can be passed again.
void LinearImageInfo::setProxyData(CFDataRef data) {
  if (data) CFRetain(data);
  if (fProxyData) CFRelease(fProxyData);
  fProxyData = data;
}

// Without proxy data both branches are skipped and the copy has none either, which is a success.
int LinearImageInfo::createCopy(LinearImageInfo** outInfo, bool shareData) const {
  *outInfo = nullptr;
  QVRef<LinearImageInfo> copy(new (std::nothrow) LinearImageInfo());
  if (!copy) {
    QV_LOG_EVENT(kQVResultNoMemory);
    return kQVResultNoMemory;
  }
  copy->fVersion = fVersion;
  if (fProxyData && shareData) {
    copy->setProxyData(fProxyData);
  } else if (fProxyData) {
    // A data object of its own (a copy of an immutable object may be the object itself).
    copy->fProxyData = CFDataCreate(kCFAllocatorDefault, CFDataGetBytePtr(fProxyData), CFDataGetLength(fProxyData));
    // Without this test a failed copy would look like an info that never had proxy data.
    if (!copy->fProxyData) {
      QV_LOG_EVENT(kQVResultNoMemory);
      return kQVResultNoMemory;
    }
  }
  *outInfo = copy.Detach();
  return 0;
}

extern "C" {

// The info starts with one reference, which the caller gives back with QVCFAImageInfoRelease; null
// means no memory.
QVCFAImageInfoRef QVCFAImageInfoCreate(void) {
  return reinterpret_cast<QVCFAImageInfoRef>(new (std::nothrow) CCFAImageInfo());
}
void QVCFAImageInfoRetain(QVCFAImageInfoRef info) {
  // The empty second argument is what a void function returns when info is null.
  QV_REQUIRE_ARG(info, );
  CFAOf(info)->AddRef();
}
void QVCFAImageInfoRelease(QVCFAImageInfoRef info) {
  QV_REQUIRE_ARG(info, );
  CFAOf(info)->Release();
}
// A constant of the class; QVCFAImageInfoGetVersion gives the version stored in one info, which
// may differ.
int32_t QVCFAImageInfoGetCurrentVersion(void) { return CCFAImageInfo::kCurrentVersion; }
int32_t QVCFAImageInfoGetVersion(QVCFAImageInfoRef info) {
  QV_REQUIRE_ARG(info, 0);
  return CFAOf(info)->fVersion;
}
void QVCFAImageInfoSetVersion(QVCFAImageInfoRef info, int32_t version) {
  QV_REQUIRE_ARG(info, );
  CFAOf(info)->fVersion = version;
}
int32_t QVCFAImageInfoGetPattern(QVCFAImageInfoRef info) {
  // The 0 for a null handle cannot be told from a stored pattern of 0, which is also what a new
  // info holds.
  QV_REQUIRE_ARG(info, 0);
  return CFAOf(info)->fPattern;
}
void QVCFAImageInfoSetPattern(QVCFAImageInfoRef info, int32_t pattern) {
  QV_REQUIRE_ARG(info, );
  CFAOf(info)->fPattern = pattern;
}
int32_t QVCFAImageInfoGetOrientation(QVCFAImageInfoRef info) {
  QV_REQUIRE_ARG(info, 0);
  return CFAOf(info)->fOrientation;
}
void QVCFAImageInfoSetOrientation(QVCFAImageInfoRef info, int32_t orientation) {
  QV_REQUIRE_ARG(info, );
  CFAOf(info)->fOrientation = orientation;
}
bool QVCFAImageInfoGetFixHotPixels(QVCFAImageInfoRef info) {
  QV_REQUIRE_ARG(info, false);
  return CFAOf(info)->fFixHotPixels;
}
void QVCFAImageInfoSetFixHotPixels(QVCFAImageInfoRef info, bool fix) {
  QV_REQUIRE_ARG(info, );
  CFAOf(info)->fFixHotPixels = fix;
}
// The image is lent, not retained: a caller that keeps it past the next QVCFAImageInfoSetImage or
// the info's release must retain it.
struct __QVImage* QVCFAImageInfoGetImage(QVCFAImageInfoRef info) {
  QV_REQUIRE_ARG(info, nullptr);
  return CFAOf(info)->fImage;
}
void QVCFAImageInfoSetImage(QVCFAImageInfoRef info, struct __QVImage* image) {
  QV_REQUIRE_ARG(info, );
  CFAOf(info)->setImage(image);
}
bool QVCFAImageInfoIsValid(QVCFAImageInfoRef info) { return info && CFAOf(info)->isValid(); }

int QVCFAImageInfoCreateCopy(QVCFAImageInfoRef info, bool shareImage, QVCFAImageInfoRef* outInfo) {
  // outInfo is tested first so that it can be cleared before info is tested; a null info then
  // still leaves a null handle there.
  QV_REQUIRE_ARG(outInfo, kQVResultBadParam);
  *outInfo = nullptr;
  QV_REQUIRE_ARG(info, kQVResultBadParam);
  return QVGuard([&]() -> int {
    CCFAImageInfo* copy = nullptr;
    const int err = CFAOf(info)->createCopy(&copy, shareImage);
    *outInfo = reinterpret_cast<QVCFAImageInfoRef>(copy);
    return err;
  });
}

QVLinearImageInfoRef QVLinearImageInfoCreate(void) {
  return reinterpret_cast<QVLinearImageInfoRef>(new (std::nothrow) LinearImageInfo());
}
void QVLinearImageInfoRetain(QVLinearImageInfoRef info) {
  QV_REQUIRE_ARG(info, );
  LinearOf(info)->AddRef();
}
void QVLinearImageInfoRelease(QVLinearImageInfoRef info) {
  QV_REQUIRE_ARG(info, );
  LinearOf(info)->Release();
}
int32_t QVLinearImageInfoGetCurrentVersion(void) { return LinearImageInfo::kCurrentVersion; }
int32_t QVLinearImageInfoGetVersion(QVLinearImageInfoRef info) {
  QV_REQUIRE_ARG(info, 0);
  return LinearOf(info)->fVersion;
}
void QVLinearImageInfoSetVersion(QVLinearImageInfoRef info, int32_t version) {
  QV_REQUIRE_ARG(info, );
  LinearOf(info)->fVersion = version;
}
// The data is lent like the image of the other info: retain it to keep it past a change or the
// info's release.
CFDataRef QVLinearImageInfoGetProxyData(QVLinearImageInfoRef info) {
  QV_REQUIRE_ARG(info, nullptr);
  return LinearOf(info)->fProxyData;
}
void QVLinearImageInfoSetProxyData(QVLinearImageInfoRef info, CFDataRef data) {
  QV_REQUIRE_ARG(info, );
  LinearOf(info)->setProxyData(data);
}

int QVLinearImageInfoCreateCopy(QVLinearImageInfoRef info, bool shareData, QVLinearImageInfoRef* outInfo) {
  QV_REQUIRE_ARG(outInfo, kQVResultBadParam);
  *outInfo = nullptr;
  QV_REQUIRE_ARG(info, kQVResultBadParam);
  return QVGuard([&]() -> int {
    // On an error copy is still null, so the caller's handle is null whenever the code returned
    // here is not 0.
    LinearImageInfo* copy = nullptr;
    const int err = LinearOf(info)->createCopy(&copy, shareData);
    *outInfo = reinterpret_cast<QVLinearImageInfoRef>(copy);
    return err;
  });
}

}  // extern "C"
