// User snapshot records.
#include "PCStackUserSnapshot.h"

#include <QDateTime>
#include <cmath>

#include "PCStackArchive.h"
#include "QVQtCF.h"
#include "model/QVStackDictionary.h"

namespace {
const CFStringRef kUserSnapshotName = CFSTR("name");
const CFStringRef kUserSnapshotData = CFSTR("data");
const CFStringRef kUserSnapshotOriginal = CFSTR("original");
const CFStringRef kUserSnapshotCanvas = CFSTR("canvas");

// CFNumberCreate copies the value, so passing the address of a parameter is fine. The caller
// releases the number.
CFNumberRef CreateSnapshotFloat(float value) { return CFNumberCreate(nullptr, kCFNumberFloatType, &value); }
}  // namespace

// The data is retained through setData, so the caller still has its own reference to release.
PCStackUserSnapshot::PCStackUserSnapshot(const QString& name, CFDataRef data, _QVRectF canvas, bool original)
    : fName(name), fCanvas(canvas), fOriginal(original) {
  setData(data);
}

PCStackUserSnapshot::~PCStackUserSnapshot() {
  if (fData) CFRelease(fData);
}

void PCStackUserSnapshot::setData(CFDataRef data) {
  // Retained before the old data is released, which matters when the same data is set again.
  if (data) CFRetain(data);
  if (fData) CFRelease(fData);
  fData = data;
}

// The copy is a separate record that shares the archive data; renaming or updating it does not
// reach this one. The caller owns it.
PCStackUserSnapshot* PCStackUserSnapshot::createCopy() const {
  return new PCStackUserSnapshot(fName, fData, fCanvas, fOriginal);
}

QString PCStackUserSnapshot::createSnapshotName() {
  // The name is exact to the second. Two made within the same second are equal, and
  // makeUserSnapshot refuses the second one for the same layer.
  return QStringLiteral("Snapshot %1")
      .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss")));
}

CFDictionaryRef PCStackUserSnapshot::createInfo() const {
  CFMutableDictionaryRef info =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  QVStackDictionary::setString(info, kUserSnapshotName, fName);
  // A snapshot without data gets a record without this key, which createFromInfo will not read.
  if (fData) CFDictionarySetValue(info, kUserSnapshotData, fData);
  CFDictionarySetValue(info, kUserSnapshotOriginal, fOriginal ? kCFBooleanTrue : kCFBooleanFalse);
  CFMutableArrayRef canvas = CFArrayCreateMutable(nullptr, 4, &kCFTypeArrayCallBacks);
  // The order x, y, width, height is part of the format: createFromInfo takes the sides back by
  // position.
  for (float value : {fCanvas.x, fCanvas.y, fCanvas.width, fCanvas.height}) {
    QVQtCF::Ref<CFNumberRef> number(CreateSnapshotFloat(value));
    CFArrayAppendValue(canvas, number.get());
  }
  CFDictionarySetValue(info, kUserSnapshotCanvas, canvas);
  CFRelease(canvas);
  return info;
}

// Builds a snapshot from its record, or returns null when a needed part is missing or a part has
// the wrong type. Name and data are required; a missing "original" reads as false and a missing
// "canvas" as 0, 0, 0, 0. The caller owns the result.
PCStackUserSnapshot* PCStackUserSnapshot::createFromInfo(CFDictionaryRef info) {
  if (!info || CFGetTypeID(info) != CFDictionaryGetTypeID()) return nullptr;
  const QString name = QVStackDictionary::string(info, kUserSnapshotName);
  if (name.trimmed().isEmpty()) return nullptr;
  CFTypeRef data = CFDictionaryGetValue(info, kUserSnapshotData);
  if (!data || CFGetTypeID(data) != CFDataGetTypeID()) return nullptr;
  CFDictionaryRef root = nullptr, form = nullptr;
  // The archive is read just to prove that it holds a stack, so a bad one is refused here and not
  // when the snapshot is applied. The result is dropped at once; form lives inside root and needs
  // no release.
  if (PCStackArchive::readStack(static_cast<CFDataRef>(data), root, form) != 0) return nullptr;
  CFRelease(root);
  CFTypeRef original = CFDictionaryGetValue(info, kUserSnapshotOriginal);
  // The type has to be settled before CFBooleanGetValue below: a number 1 in this place refuses
  // the record.
  if (original && CFGetTypeID(original) != CFBooleanGetTypeID()) return nullptr;
  _QVRectF canvas{0, 0, 0, 0};
  CFTypeRef sides = CFDictionaryGetValue(info, kUserSnapshotCanvas);
  if (sides) {
    if (CFGetTypeID(sides) != CFArrayGetTypeID() || CFArrayGetCount(static_cast<CFArrayRef>(sides)) != 4)
      return nullptr;
    float values[4] = {0, 0, 0, 0};
    for (CFIndex i = 0; i < 4; ++i) {
      CFTypeRef number = CFArrayGetValueAtIndex(static_cast<CFArrayRef>(sides), i);
      // One bad side refuses the whole record. NaN would make the canvas differ from itself in
      // later comparisons, so non-finite values are kept out here.
      if (!number || CFGetTypeID(number) != CFNumberGetTypeID() ||
          !CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberFloatType, &values[i]) ||
          !std::isfinite(values[i]))
        return nullptr;
    }
    canvas = _QVRectF{values[0], values[1], values[2], values[3]};
  }
  return new PCStackUserSnapshot(name, static_cast<CFDataRef>(data), canvas,
                                 original && CFBooleanGetValue(static_cast<CFBooleanRef>(original)));
}
