// QVColor: channels read and written as 32-bit numbers of the colour's own record,
// always through the virtual accessors so subclasses see every change.
#include "QVColor.h"

#include "QVGeometry.h"
#include "QVLog.h"
#include "QVPreset.h"

// Represents a colour whose channels live only in a preset record, not in separate members.
// Getters read the record and fall back to a default for a missing entry; setters write into it.
// Assignment, clearing and loading go through setRgb and from there through the four setters. Each
// colour allocates its own record and deletes it in the destructor.
const CFStringRef QVColor::kRKey = CFSTR("red");
const CFStringRef QVColor::kGKey = CFSTR("green");
const CFStringRef QVColor::kBKey = CFSTR("blue");
const CFStringRef QVColor::kAlphaKey = CFSTR("alpha");
const CFStringRef QVColor::kVersionKey = CFSTR("qColorVersion");

namespace {
// Maps 255 to exactly 1.0 and does not clamp, so 510 gives 2.0.
float Scaled(int value) { return static_cast<float>(static_cast<double>(value) / 255.0); }
}  // namespace

QVColor::QVColor() : fRecord(new QVPresetData()) {}

QVColor::QVColor(int red, int green, int blue, int alpha) : fRecord(new QVPresetData()) {
  // During construction the setters resolve to QVColor's own versions, even when a subclass is
  // being built.
  setRgb(red, green, blue, alpha);
}

// The record must exist before the assignment, because the setters write into it.
QVColor::QVColor(const QVColor& other) : fRecord(new QVPresetData()) { operator=(other); }

QVColor::~QVColor() {
  delete fRecord;
  fRecord = nullptr;
}

bool QVColor::isValid() { return fRecord != nullptr; }

// Stores the default values explicitly instead of removing the entries.
void QVColor::clear() { setRgb(kDefaultR, kDefaultG, kDefaultB, kDefaultAlpha); }

int QVColor::Channel(CFStringRef key, int32_t defaultValue) const { return fRecord->getIntValue(key, defaultValue); }

int QVColor::red() const { return Channel(kRKey, kDefaultR); }
int QVColor::green() const { return Channel(kGKey, kDefaultG); }
int QVColor::blue() const { return Channel(kBKey, kDefaultB); }
int QVColor::alpha() const { return Channel(kAlphaKey, kDefaultAlpha); }

float QVColor::redF() const { return Scaled(red()); }
float QVColor::greenF() const { return Scaled(green()); }
float QVColor::blueF() const { return Scaled(blue()); }
float QVColor::alphaF() const { return Scaled(alpha()); }

_QVVec3F QVColor::rgbF() const {
  const float r = redF();
  const float g = greenF();
  const float b = blueF();
  return QVVec3FMake(r, g, b);
}

void QVColor::setRed(int value) { fRecord->setIntValue(kRKey, value); }
void QVColor::setGreen(int value) { fRecord->setIntValue(kGKey, value); }
void QVColor::setBlue(int value) { fRecord->setIntValue(kBKey, value); }
void QVColor::setAlpha(int value) { fRecord->setIntValue(kAlphaKey, value); }

void QVColor::setRgb(int red, int green, int blue, int alpha) {
  setRed(red);
  setGreen(green);
  setBlue(blue);
  setAlpha(alpha);
}

// Copies the four channel values, not the record, so other entries in this colour's record stay as
// they were.
QVColor& QVColor::operator=(const QVColor& other) {
  if (&other == this) return *this;
  const int r = other.red();
  const int g = other.green();
  const int b = other.blue();
  const int a = other.alpha();
  setRgb(r, g, b, a);
  return *this;
}

bool QVColor::operator==(const QVColor& other) const {
  if (&other == this) return true;
  // Compares what the getters report, so a missing channel equals one stored with the default
  // value.
  return red() == other.red() && green() == other.green() && blue() == other.blue() && alpha() == other.alpha();
}

bool QVColor::operator!=(const QVColor& other) const { return !(*this == other); }

void QVColor::initWithPresetData(CFMutableDictionaryRef dict) {
  if (!dict) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  int r, g, b, a;
  {
    // The values are read into locals inside this scope, so the wrapper around dict is gone before
    // the setters run.
    const QVPresetData in(dict);
    r = in.getIntValue(kRKey, kDefaultR);
    g = in.getIntValue(kGKey, kDefaultG);
    b = in.getIntValue(kBKey, kDefaultB);
    a = in.getIntValue(kAlphaKey, kDefaultAlpha);
  }
  setRgb(r, g, b, a);
}

CFMutableDictionaryRef QVColor::presetData() {
  // The version is written only when the preset is requested; the channels are already in the
  // record.
  fRecord->setIntValue(kVersionKey, kVersion1);
  return fRecord->getPresetData();
}

// Valid only for a colour created with new; the pointer is dead afterwards.
void QVColor::deletePreset() { delete this; }
