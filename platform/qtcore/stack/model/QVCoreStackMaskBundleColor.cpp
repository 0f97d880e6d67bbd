// A bundle mask's colour mask and its stored form.
#include "QVCoreStackMaskBundleColor.h"

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

#include <algorithm>

#include "QVCoreStackMaskGroup.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVStackMaskPng.h"

namespace {
// The keys are the stored format, shared by createDictionary and fromDictionary. With a key's text
// changed, existing records would read as if that entry were absent.
const CFStringRef kColorKindKey = CFSTR("Kind");
const CFStringRef kColorPixelsKey = CFSTR("Pixels");
const CFStringRef kColorCategoriesKey = CFSTR("AIQuickMaskCategories");
const CFStringRef kColorSegmentsKey = CFSTR("AIQuickMaskSelection");
const CFStringRef kColorInvertedKey = CFSTR("Inverted");
const CFStringRef kColorKeepKey = CFSTR("KeepBrushMask");
const CFStringRef kColorDropKey = CFSTR("DropBrushMask");
const CFStringRef kColorRefineEdgeKey = CFSTR("RefineEdge");
// The kinds' stored names.
const CFStringRef kColorKindPixels = CFSTR("Pixels");
const CFStringRef kColorKindWhite = CFSTR("White");
const CFStringRef kColorKindBlack = CFSTR("Black");

// A grey picture at most the mask record's side (larger ones made smaller), or null.
QImage ColorBundleGrey(const QImage& image) {
  if (image.isNull()) return {};
  QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  if (grey.width() > QVCoreStackMaskGroup::kMaxPixelsSide || grey.height() > QVCoreStackMaskGroup::kMaxPixelsSide)
    grey = grey.scaled(QVCoreStackMaskGroup::pixelsSizeFor(grey.size()), Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
  return grey;
}

// Marks as 255 where marked, 0 elsewhere (a stroke's anti-aliased rim counts as marked).
QImage ColorBundleMarks(const QImage& image) {
  QImage grey = ColorBundleGrey(image);
  // Runs after the shrinking, whose smoothing makes in-between greys; any of them above 0 becomes
  // a full mark, so thin strokes do not fade. A null picture has no rows and stays null.
  for (int y = 0; y < grey.height(); ++y) {
    uint8_t* row = grey.scanLine(y);
    for (int x = 0; x < grey.width(); ++x) row[x] = row[x] ? 255 : 0;
  }
  return grey;
}

// An absent value counts as success and leaves out at the default it came with; a value of another
// type is a failure.
bool ColorBundleBool(CFTypeRef value, bool& out) {
  if (!value) return true;
  if (CFGetTypeID(value) != CFBooleanGetTypeID()) return false;
  out = CFBooleanGetValue(static_cast<CFBooleanRef>(value));
  return true;
}

// An optional stored PNG: true for none (out null) or a grey PNG within the record's limits.
bool ColorBundlePicture(CFTypeRef value, QImage& out) {
  out = QImage();
  if (!value) return true;
  out = QVStackMaskPng::decode(value, QVCoreStackMaskGroup::kMaxPixelsSide, QVCoreStackMaskGroup::kMaxPixelsBytes);
  return !out.isNull();
}

void ColorBundlePutPicture(CFMutableDictionaryRef form, CFStringRef key, const QByteArray& png) {
  // No entry is written for an empty picture, and ColorBundlePicture reads a missing entry back as
  // a null image.
  if (png.isEmpty()) return;
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(png));
  CFDictionarySetValue(form, key, data.get());
}

QByteArray ColorBundlePng(const QImage& grey) {
  return grey.isNull() ? QByteArray() : QVStackMaskPng::encode(grey, QVCoreStackMaskGroup::kMaxPixelsBytes);
}
}  // namespace

void QVCoreStackMaskBundleColor::setColorWhite() {
  // setMaskImage has to come first: it drops the old pixels, their PNG and the cached render form,
  // but also sets the kind to kEmpty.
  setMaskImage(QImage());
  fKind = Kind::kWhite;
}

void QVCoreStackMaskBundleColor::setColorBlack() {
  setMaskImage(QImage());
  fKind = Kind::kBlack;
}

// Bit c of fCategories stands for category c, so a value of 10 (bits 1 and 3) gives {1, 3}, in
// rising order.
std::vector<uint32_t> QVCoreStackMaskBundleColor::aiQuickMaskCategories() const {
  std::vector<uint32_t> out;
  for (uint32_t c = 0; c < 64; ++c)
    if (fCategories & (uint64_t(1) << c)) out.push_back(c);
  return out;
}

void QVCoreStackMaskBundleColor::setAIQuickMaskSelection(std::vector<uint16_t> segments) {
  // unique removes only neighbouring repeats, so the sort must come before it. Afterwards at most
  // one 0 is left and it is at the front, where it is dropped: {5, 0, 3, 5} becomes {3, 5}. A
  // fixed order also lets operator== compare selections as sets.
  std::sort(segments.begin(), segments.end());
  segments.erase(std::unique(segments.begin(), segments.end()), segments.end());
  if (!segments.empty() && segments.front() == 0) segments.erase(segments.begin());
  fSegments = std::move(segments);
}

void QVCoreStackMaskBundleColor::setKeepBrushMask(const QImage& marks) { fKeep = ColorBundleMarks(marks); }
void QVCoreStackMaskBundleColor::setDropBrushMask(const QImage& marks) { fDrop = ColorBundleMarks(marks); }

// Replaces the pixels and throws away what was derived from the old ones, the PNG and the render
// form. A null image leaves the mask empty.
void QVCoreStackMaskBundleColor::setMaskImage(const QImage& pixels) {
  fPixels = ColorBundleGrey(pixels);
  fPixelsForm.clear();
  fForRender.reset();
  fKind = fPixels.isNull() ? Kind::kEmpty : Kind::kPixels;
}

// Encodes the pixels once and keeps the PNG for createDictionary. Returns 0 when done or already
// encoded, 1026 when there are no pixels, and 1003 when encoding gave nothing.
int QVCoreStackMaskBundleColor::savePixels(const QString& modelID) {
  if (fPixels.isNull()) return 1026;
  if (!fPixelsForm.isEmpty()) return 0;
  fPixelsForm = ColorBundlePng(fPixels);
  if (fPixelsForm.isEmpty()) {
    QVLogUTF8("QVCoreStackMaskBundleColor: the colour mask of %s cannot be written (1003)",
              modelID.isEmpty() ? "a stack" : qUtf8Printable(modelID));
    return 1003;
  }
  // What is kept is what a later read gives: a picture halved to fit reads back halved.
  const QImage kept = QVStackMaskPng::decode(QVQtCF::Ref<CFDataRef>(QVQtCF::createData(fPixelsForm)).get(),
                                             QVCoreStackMaskGroup::kMaxPixelsSide,
                                             QVCoreStackMaskGroup::kMaxPixelsBytes);
  if (!kept.isNull()) fPixels = kept;
  return 0;
}

// Gives the mask as plain grey bytes, made at the first call and shared afterwards. White and
// empty masks give null. A holder of the returned pointer keeps its pixels even after setMaskImage
// lets go of them here.
std::shared_ptr<const QVStackMaskPixels> QVCoreStackMaskBundleColor::renderPixels() const {
  if (fForRender) return fForRender;
  auto made = std::make_shared<QVStackMaskPixels>();
  if (fKind == Kind::kBlack) {
    // One zero pixel stands for a black mask of any size.
    made->width = made->height = 1;
    made->grey.assign(1, 0);
  } else if (fKind == Kind::kPixels && !fPixels.isNull()) {
    made->width = fPixels.width();
    made->height = fPixels.height();
    made->grey.resize(size_t(made->width) * size_t(made->height));
    // Copied row by row, because QImage pads its scan lines to four bytes while grey is packed
    // without gaps.
    for (int y = 0; y < made->height; ++y)
      std::copy_n(fPixels.constScanLine(y), made->width, made->grey.data() + size_t(y) * size_t(made->width));
  } else {
    return nullptr;
  }
  fForRender = std::move(made);
  return fForRender;
}

// The caller owns the returned dictionary and must release it. Null is returned only when a pixel
// mask cannot be encoded.
CFDictionaryRef QVCoreStackMaskBundleColor::createDictionary() const {
  QVQtCF::Ref<CFMutableDictionaryRef> form(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  switch (fKind) {
    case Kind::kPixels: {
      // The PNG kept by savePixels or fromDictionary is used again when there is one, which avoids
      // encoding the same pixels twice.
      QByteArray png = fPixelsForm;
      if (png.isEmpty()) png = ColorBundlePng(fPixels);
      if (png.isEmpty()) {
        QV_LOG_EVENT(1003);
        return nullptr;
      }
      CFDictionarySetValue(form.get(), kColorKindKey, kColorKindPixels);
      ColorBundlePutPicture(form.get(), kColorPixelsKey, png);
      break;
    }
    case Kind::kWhite:
      CFDictionarySetValue(form.get(), kColorKindKey, kColorKindWhite);
      break;
    case Kind::kBlack:
      CFDictionarySetValue(form.get(), kColorKindKey, kColorKindBlack);
      break;
    // An empty mask gets no kind entry, and fromDictionary accepts a form without one.
    case Kind::kEmpty:
      break;
  }
  if (fCategories) {
    // CFNumber has no unsigned 64-bit type, so the bits go through int64_t. With bit 63 set the
    // stored number is negative, and the cast in fromDictionary restores the same bits.
    const int64_t bits = int64_t(fCategories);
    QVQtCF::Ref<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberSInt64Type, &bits));
    CFDictionarySetValue(form.get(), kColorCategoriesKey, number.get());
  }
  if (!fSegments.empty()) {
    // Little-endian 16-bit labels.
    QByteArray labels(qsizetype(fSegments.size()) * 2, '\0');
    for (size_t i = 0; i < fSegments.size(); ++i) {
      // Low byte first: label 0x0102 is stored as 02 01, independent of the machine's byte order.
      labels[qsizetype(2 * i)] = char(fSegments[i] & 0xff);
      labels[qsizetype(2 * i + 1)] = char(fSegments[i] >> 8);
    }
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(labels));
    CFDictionarySetValue(form.get(), kColorSegmentsKey, data.get());
  }
  CFDictionarySetValue(form.get(), kColorInvertedKey, fInverted ? kCFBooleanTrue : kCFBooleanFalse);
  ColorBundlePutPicture(form.get(), kColorKeepKey, ColorBundlePng(fKeep));
  ColorBundlePutPicture(form.get(), kColorDropKey, ColorBundlePng(fDrop));
  CFDictionarySetValue(form.get(), kColorRefineEdgeKey, fRefineEdge ? kCFBooleanTrue : kCFBooleanFalse);
  return form.release();
}

// Everything is read into a local object and moved to out at the end, so a form refused halfway
// leaves out unchanged. Missing optional entries are accepted; entries of the wrong type are not.
bool QVCoreStackMaskBundleColor::fromDictionary(CFDictionaryRef form, QVCoreStackMaskBundleColor& out) {
  if (!form || CFGetTypeID(form) != CFDictionaryGetTypeID()) return false;
  QVCoreStackMaskBundleColor read;
  CFTypeRef kind = CFDictionaryGetValue(form, kColorKindKey);
  if (kind && CFGetTypeID(kind) != CFStringGetTypeID()) return false;
  if (kind && CFEqual(kind, kColorKindPixels)) {
    CFTypeRef pixels = CFDictionaryGetValue(form, kColorPixelsKey);
    QImage grey;
    if (!pixels || !ColorBundlePicture(pixels, grey)) return false;
    read.fPixels = grey;
    // The stored bytes are kept next to the decoded picture, so writing the mask again gives the
    // same PNG.
    read.fPixelsForm = QVQtCF::toByteArray(static_cast<CFDataRef>(pixels));
    read.fKind = Kind::kPixels;
  } else if (kind && CFEqual(kind, kColorKindWhite)) {
    read.fKind = Kind::kWhite;
  } else if (kind && CFEqual(kind, kColorKindBlack)) {
    read.fKind = Kind::kBlack;
  } else if (kind) {
    return false;  // a kind of a newer model, which this one cannot draw
  }
  if (CFTypeRef value = CFDictionaryGetValue(form, kColorCategoriesKey)) {
    int64_t bits = 0;
    if (CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &bits))
      return false;
    read.fCategories = uint64_t(bits);
  }
  if (CFTypeRef value = CFDictionaryGetValue(form, kColorSegmentsKey)) {
    if (CFGetTypeID(value) != CFDataGetTypeID()) return false;
    const auto* data = static_cast<CFDataRef>(value);
    const CFIndex length = CFDataGetLength(data);
    // An odd length cannot hold 16-bit labels, and the upper limit bounds the allocation below.
    if (length % 2 != 0 || length > 2 * CFIndex(kMaxSegments)) return false;
    const uint8_t* bytes = CFDataGetBytePtr(data);
    std::vector<uint16_t> labels(size_t(length / 2));
    for (size_t i = 0; i < labels.size(); ++i) labels[i] = uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    // Going through the setter sorts the labels and removes repeats and 0, whatever order the data
    // had.
    read.setAIQuickMaskSelection(std::move(labels));
  }
  if (!ColorBundleBool(CFDictionaryGetValue(form, kColorInvertedKey), read.fInverted) ||
      !ColorBundleBool(CFDictionaryGetValue(form, kColorRefineEdgeKey), read.fRefineEdge) ||
      !ColorBundlePicture(CFDictionaryGetValue(form, kColorKeepKey), read.fKeep) ||
      !ColorBundlePicture(CFDictionaryGetValue(form, kColorDropKey), read.fDrop))
    return false;
  out = std::move(read);
  return true;
}

bool QVCoreStackMaskBundleColor::operator==(const QVCoreStackMaskBundleColor& other) const {
  // fPixelsForm and fForRender are left out, being derived from the mask and filled only on
  // demand.
  return fKind == other.fKind && fCategories == other.fCategories && fSegments == other.fSegments &&
         fInverted == other.fInverted && fRefineEdge == other.fRefineEdge && fPixels == other.fPixels &&
         fKeep == other.fKeep && fDrop == other.fDrop;
}
