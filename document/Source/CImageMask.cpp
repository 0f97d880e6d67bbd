// Masks: creation, their image, flags, copies and the mask dictionary keys.
#include "CImageMask.h"

#include "DocInfo.h"
#include "QVLog.h"

using namespace DocInfo;

// Builds one-channel masks and carries their flags through copies, proxies and dictionaries.
// Inversion lives in two places, the member and the image type, so changes go through SetInverted
// to keep them together. Both kinds of proxy are made by ProxyWith on top of Create. A reduced
// proxy remembers the rectangle it came from, which is what lets a full-size proxy be drawn back
// up to it later.
CImageMask* CImageMask::Create(_QVRect rect, int32_t depth, int32_t first, int32_t second) {
  auto* mask = new CImageMask();
  auto* channel = new CImageChannel();
  channel->fType = kChannelLayerMask;
  channel->fPSType = kPSTypeMask;
  channel->fDepth = depth;
  channel->fRect = rect;
  channel->fTileSize = {512, 512};
  // With first 7 and second 2 the channel is named "Mask 7-2" and the mask's identifier becomes 2.
  CFStringRef identifier = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("Mask %d-%d"), first, second);
  channel->SetExternalID(identifier);
  CFRelease(identifier);
  mask->AddChannel(channel);
  channel->Release();
  mask->SetID(second);
  return mask;
}

int CImageMask::CreateImage() {
  if (fImage) return 0;  // never wipe pixels that exist
  int err = CChannelGroup::CreateImage();
  if (err) return err;
  err = QVImageFill(fImage, 255);
  if (err) return err;
  // SetInverted cannot type an image that does not exist yet, so a flag set earlier takes effect
  // here: 5 for a normal mask, 6 for an inverted one.
  QVImageSetType(fImage, kMaskImageType + (fInverted ? 1 : 0));
  return 0;
}

void CImageMask::SetInverted(bool inverted) {
  fInverted = inverted;
  if (fImage) QVImageSetType(fImage, kMaskImageType + (inverted ? 1 : 0));
}

_QVRect CImageMask::GetOrigRect100() const {
  // One zero side is enough to count as empty, so 0 x 40 falls back to fRect.
  return fOrigRect100.width == 0 || fOrigRect100.height == 0 ? fRect : fOrigRect100;
}

int CImageMask::Copy(CChannelGroup* destination, bool shallow) {
  int err = CChannelGroup::Copy(destination, shallow);
  if (err) return err;
  auto* mask = dynamic_cast<CImageMask*>(destination);
  // A destination that is a plain group receives the base part only, and that counts as success.
  if (!mask) return 0;
  mask->fMaskType = fMaskType;
  mask->fDefaultColor = fDefaultColor;
  mask->fEnabled = fEnabled;
  mask->SetInverted(fInverted);
  mask->fTrimask = fTrimask;
  mask->fPositionRelative = fPositionRelative;
  return 0;
}

int CImageMask::CreateCopy(CImageMask** outCopy, bool shallow) { return DocCreateGroupCopy(this, outCopy, shallow); }

void CImageMask::Fill(CFDictionaryRef info) {
  CChannelGroup::Fill(info);
  // Only the low byte is kept, so 256 is read as 0 and 511 as 255.
  fDefaultColor = static_cast<uint8_t>(GetInt(info, kDefaultColor) & 0xFF);
  fEnabled = GetInt(info, kEnabled) > 0;
  SetInverted(GetInt(info, kInverted) > 0);
  fTrimask = GetInt(info, kTrimask) > 0;
  fPositionRelative = GetInt(info, kPositionRelative) > 0;
  fMaskType = GetInt(info, kType);
}

CFMutableDictionaryRef CImageMask::GetInfoCopy() const {
  CFMutableDictionaryRef d = CChannelGroup::GetInfoCopy();
  SetInt(d, kDefaultColor, fDefaultColor);
  SetInt(d, kEnabled, fEnabled ? 1 : 0);
  SetInt(d, kInverted, fInverted ? 1 : 0);
  SetInt(d, kTrimask, fTrimask ? 1 : 0);
  SetInt(d, kPositionRelative, fPositionRelative ? 1 : 0);
  SetInt(d, kType, fMaskType);
  return d;
}

CImageMask* CImageMask::ProxyWith(_QVRect rect, int32_t psLayerID, QVImageRef image) const {
  // The proxy keeps this mask's identifier, while the layer identifier passed in goes only into
  // the channel's external name.
  CImageMask* mask = Create(rect, fDepth, psLayerID, fID);
  mask->fEnabled = fEnabled;
  mask->fTrimask = fTrimask;
  mask->fMaskType = fMaskType;
  mask->fDefaultColor = fDefaultColor;
  mask->fPositionRelative = fPositionRelative;
  mask->SetImage(image);
  // This must follow SetImage, because the image type is changed only on an image already in
  // place.
  mask->SetInverted(fInverted);
  return mask;
}

int CImageMask::CreateProxyMask(int32_t psLayerID, float scale, CImageMask** outMask) const {
  if (!outMask) return kQVResultBadParam;
  *outMask = nullptr;
  QVImageRef scaled = nullptr;
  int err = DocCreateScaledDown(fImage, scale, &scaled);
  if (err) return err;
  // The rectangle is taken from the scaled image itself, not worked out from the factor, so it
  // matches the pixels.
  CImageMask* mask = ProxyWith(QVImageGetBounds(scaled), psLayerID, scaled);
  QVImageRelease(scaled);
  mask->fOrigRect100 = fRect;
  *outMask = mask;
  return 0;
}

int CImageMask::CreateFullSizeProxyMask(int32_t psLayerID, CImageMask** outMask) const {
  if (!outMask) return kQVResultBadParam;
  *outMask = nullptr;
  _QVRect original = GetOrigRect100();
  QVImageRef full = nullptr;
  int err = DocCreateDrawnUp(fImage, original, &full);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  CImageMask* mask = ProxyWith(original, psLayerID, full);
  if (full) QVImageRelease(full);
  // The stored value is passed on, not the fallback: an empty one stays empty, and the proxy then
  // answers with its own rectangle.
  mask->fOrigRect100 = fOrigRect100;
  *outMask = mask;
  return 0;
}
