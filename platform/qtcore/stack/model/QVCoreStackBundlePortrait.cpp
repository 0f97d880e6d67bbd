// The portrait bundle: a face's rectangle, its enhancers and the default style's flag.
#include "QVCoreStackBundlePortrait.h"

#include <vector>

#include "QVCoreFilterMgr.h"
#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "QVQtCF.h"
#include "QVStandInJournal.h"
#include "model/QVStackDictionary.h"

namespace {
// Keeps a face's rectangle and the default-style flag on the bundle's state item, and resets,
// compares and strips the settings of its enhancers. The rectangle is stored a second time on the
// skin enhancer, and setFaceRect writes both together. A section's reset and a style's fix-up both
// treat the face's position as belonging to the picture: the reset puts it back, and the fix-up
// leaves it out.
const CFStringRef kPortraitFaceX = CFSTR("FaceX");
const CFStringRef kPortraitFaceY = CFSTR("FaceY");
const CFStringRef kPortraitFaceWidth = CFSTR("FaceWidth");
const CFStringRef kPortraitFaceHeight = CFSTR("FaceHeight");
const CFStringRef kPortraitAutoDefault = CFSTR("AutoDefault");
const CFStringRef kSkinFaceBounds = CFSTR("PortraitEnhancerFaceBounds");
// The keys a section's reset leaves as they are.
const CFStringRef kPortraitKeptByReset[] = {
    CFSTR("PortraitEnhancerEnabled"),   CFSTR("PortraitEnhancerShowSkin"), CFSTR("EyeEnhancerEnabled"),
    CFSTR("EyeEnhancerLeftEnabled"),    CFSTR("EyeEnhancerRightEnabled"),  CFSTR("MouthEnhancerEnabled"),
    CFSTR("MouthEnhancerMouthEnabled"), CFSTR("MouthEnhancerMouthClosed"), CFSTR("FaceEnhancerEnabled"),
    CFSTR("EyeEnhancerLeftCenter"),     CFSTR("EyeEnhancerRightCenter"),   CFSTR("MouthEnhancerLeft"),
    CFSTR("MouthEnhancerRight"),        kSkinFaceBounds,
};
}  // namespace

// Resets an enhancer but puts back its switches and face positions, which the list above names.
void QVCoreStackBundlePortrait::resetEnhancer(QVCoreStackItem* enhancer) {
  if (!enhancer) return;
  // The copy has to be made before reset(), which would otherwise have discarded the values to put
  // back.
  QVRef<QVCoreStackItem> kept(enhancer->createCopy());
  enhancer->reset();
  for (CFStringRef key : kPortraitKeptByReset) {
    // One list serves the skin, eye, mouth and face enhancers alike, so keys that the given one
    // does not have are skipped.
    if (!kept->hasParam(key)) continue;
    QVQtCF::Ref<CFTypeRef> value(kept->createParamValue(key));
    if (value) enhancer->setParamValue(key, value.get(), nullptr);
  }
}

// Resets a copy and compares the enhancer with it, so the enhancer itself is not changed and kept
// keys do not count as edits: an enhancer that is merely switched on still passes as reset. Null
// counts as reset.
bool QVCoreStackBundlePortrait::isEnhancerReset(const QVCoreStackItem* enhancer) {
  if (!enhancer) return true;
  QVRef<QVCoreStackItem> fresh(enhancer->createCopy());
  resetEnhancer(fresh.get());
  QVQtCF::Ref<CFDictionaryRef> info(fresh->createInfo());
  return enhancer->compareInfo(info.get());
}

std::atomic<int> QVCoreStackBundlePortrait::sDefaultStyle{0};

void QVCoreStackBundlePortrait::loadDefaultStyleMap() {
  QVStandInJournal::started("QVCoreStackBundlePortrait", "QVCoreStackBundlePortrait::loadDefaultStyleMap");
}

QVCoreStackBundlePortrait::QVCoreStackBundlePortrait(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(PCModel::kBundlePortrait, desc) {}

QVCoreStackBundlePortrait::~QVCoreStackBundlePortrait() = default;

QVCoreStackBundle* QVCoreStackBundlePortrait::createCopy() const { return new QVCoreStackBundlePortrait(*this); }

// The result may be null when the class ID does not yield a portrait bundle, so callers must check
// it.
QVCoreStackBundlePortrait* QVCoreStackBundlePortrait::createWithFace(const QRectF& face) {
  auto* bundle =
      dynamic_cast<QVCoreStackBundlePortrait*>(QVCoreStackBundle::createWithClassID(PCModel::kBundlePortrait));
  if (bundle) bundle->setFaceRect(face);
  return bundle;
}

QRectF QVCoreStackBundlePortrait::faceRect() const {
  const QVCoreStackItem* state = stateItem();
  if (!state) return {};
  return QRectF(state->paramFloat(kPortraitFaceX), state->paramFloat(kPortraitFaceY),
                state->paramFloat(kPortraitFaceWidth), state->paramFloat(kPortraitFaceHeight));
}

// Without a state item nothing is written, not even the skin's copy. A missing skin enhancer is
// tolerated, and then only the state holds the face.
void QVCoreStackBundlePortrait::setFaceRect(const QRectF& face) {
  QVCoreStackItem* state = stateItem();
  if (!state) return;
  state->setParamFloat(kPortraitFaceX, float(face.x()));
  state->setParamFloat(kPortraitFaceY, float(face.y()));
  state->setParamFloat(kPortraitFaceWidth, float(face.width()));
  state->setParamFloat(kPortraitFaceHeight, float(face.height()));
  setFaceBounds(skinEnhancer(), face);
}

QRectF QVCoreStackBundlePortrait::faceBounds(const QVCoreStackItem* skin) {
  const std::vector<float> bounds = skin ? skin->paramPath(kSkinFaceBounds) : std::vector<float>();
  // The path must hold exactly x, y, width and height. Any other length, such as the empty path of
  // an unset face, gives an empty rectangle.
  if (bounds.size() != 4) return {};
  return QRectF(bounds[0], bounds[1], bounds[2], bounds[3]);
}

void QVCoreStackBundlePortrait::setFaceBounds(QVCoreStackItem* skin, const QRectF& face) {
  if (!skin) return;
  // A rectangle with no width or height is stored as an empty path, which faceBounds reads back as
  // no face.
  if (face.isEmpty()) {
    skin->setParamPath(kSkinFaceBounds, {});
    return;
  }
  skin->setParamPath(kSkinFaceBounds,
                     {float(face.x()), float(face.y()), float(face.width()), float(face.height())});
}

bool QVCoreStackBundlePortrait::autoDefault() const {
  return stateItem() && stateItem()->paramBool(kPortraitAutoDefault);
}

void QVCoreStackBundlePortrait::setAutoDefault(bool on) {
  if (QVCoreStackItem* state = stateItem()) state->setParamBool(kPortraitAutoDefault, on);
}

QString QVCoreStackBundlePortrait::defaultStyleName() { return QStringLiteral("Default Portrait"); }

QString QVCoreStackBundlePortrait::defaultStyleUUID() { return QStringLiteral("6c1f3c0e-5e0a-4d55-9a43-portrait0001"); }

// Returns a separate dictionary for the caller to release, or null for a null style. A style
// without items or without a skin entry comes back with only its state removed.
CFDictionaryRef QVCoreStackBundlePortrait::fixUpStyle(CFDictionaryRef style) {
  if (!style) return nullptr;
  // A style carries how to retouch, never where the face is: the state and the skin's copy of the
  // face's bounds are left out, so a style applied to a face keeps that face's rectangle.
  CFMutableDictionaryRef fixed =
      QVStackDictionary::createWithout(style, [](CFTypeRef key) { return CFEqual(key, CFSTR("state")); });
  CFTypeRef items = fixed ? CFDictionaryGetValue(fixed, CFSTR("items")) : nullptr;
  if (!items || CFGetTypeID(items) != CFDictionaryGetTypeID()) return fixed;
  const CFStringRef skinID = CFSTR("QVCoreFilterSkinEnhancer");
  CFTypeRef skin = CFDictionaryGetValue(static_cast<CFDictionaryRef>(items), skinID);
  if (!skin || CFGetTypeID(skin) != CFDictionaryGetTypeID()) return fixed;
  // The items are edited in a copy and put back at the end, so the dictionary nested in the
  // caller's style stays unchanged.
  QVQtCF::Ref<CFMutableDictionaryRef> itemsLeft(QVStackDictionary::createMutableCopy(static_cast<CFDictionaryRef>(items)));
  QVQtCF::Ref<CFMutableDictionaryRef> skinLeft(QVStackDictionary::createWithout(
      static_cast<CFDictionaryRef>(skin), [](CFTypeRef key) { return CFEqual(key, kSkinFaceBounds); }));
  // If no skin dictionary comes back, the entry is removed, so the old one with its face bounds
  // cannot remain.
  if (skinLeft)
    CFDictionarySetValue(itemsLeft.get(), skinID, skinLeft.get());
  else
    CFDictionaryRemoveValue(itemsLeft.get(), skinID);
  CFDictionarySetValue(fixed, CFSTR("items"), itemsLeft.get());
  return fixed;
}
