// A stack item of the edit-stack model: one filter's parameters in model units, typed reads and
// writes by key (a write clamps into the registry's range and answers whether the value changed),
// the registry's descriptions, and the settings form (dictionary) undo and archives keep.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>
#include <vector>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

struct QVCoreFilterDesc;
struct QVStackParamValue;

class QVCoreStackItem : public CBaseCore {
 public:
  const QString& classID() const { return fClassID; }
  // The filter's description: "FilterID", "FilterName" and "FilterParams", whose entries carry
  // "FilterParameterName", "...Type", "...Default", "...Minimum", "...Maximum", "...Step".
  // Borrowed; it lives as long as the process.
  CFDictionaryRef filterInfo() const;
  // One parameter's entry of "FilterParams" (borrowed), null for a key the filter has not.
  CFDictionaryRef paramInfoWithKey(CFStringRef key) const;
  bool hasParam(CFStringRef key) const { return indexOf(key) >= 0; }
  // The same entry under the name the panes use (their table's key check).
  CFDictionaryRef parameter(CFStringRef key) const { return paramInfoWithKey(key); }

  // Typed reads; a key the filter has not (or of another type) reads as 0, false or empty.
  float paramFloat(CFStringRef key) const;
  int paramInt(CFStringRef key) const;
  bool paramBool(CFStringRef key) const;
  // Borrowed; valid until the parameter is written again.
  CFStringRef paramCFString(CFStringRef key) const;
  _QVVec3F paramQVVec3F(CFStringRef key) const;
  _QVPointF paramQVPointF(CFStringRef key) const;
  // A path parameter's points as x, y pairs (empty for another key).
  std::vector<float> paramPath(CFStringRef key) const;

  // Typed writes: the value clamped into the parameter's range; true when the stored value
  // changed. An unknown key, a value of another type or one that is not finite changes nothing
  // (false; not finite: logged 1005).
  bool setParamFloat(CFStringRef key, float value);
  bool setParamInt(CFStringRef key, int value);
  bool setParamBool(CFStringRef key, bool value);
  bool setParamCFString(CFStringRef key, CFStringRef value);
  bool setParamQVVec3F(CFStringRef key, _QVVec3F value);
  bool setParamQVPointF(CFStringRef key, _QVPointF value);
  // x, y pairs: an odd count, more than the most points a path holds or a value that is not
  // finite changes nothing (false; logged 1005).
  bool setParamPath(CFStringRef key, const std::vector<float>& points);
  // A write from outside (a tool's text, a settings value): 0 and *changed; 1016 for an unknown
  // key; 1005 for a value of another type or one that is not finite. Nothing changes on a failure.
  int setParamValue(CFStringRef key, CFTypeRef value, bool* changed);
  // A new reference to the CF form of a parameter's value; null for an unknown key.
  CFTypeRef createParamValue(CFStringRef key) const;

  // The parameter back at its default (the photo's own where it has one); true when it changed.
  bool resetKey(CFStringRef key);
  // Every parameter at its default; unknown keys dropped.
  void reset();
  bool isDefault() const;
  // The default of a parameter for this photo (the Kelvin keys follow the as-shot white); a value
  // still at the old default follows it. False for an unknown key or one of another type.
  bool setParamDefaultFloat(CFStringRef key, float value);

  // The settings form: a dictionary of every parameter (and the unknown keys kept from a
  // settings dictionary of a newer model) by key; a new reference.
  CFDictionaryRef createInfo() const;
  // Loads a settings form: keys it lacks take their defaults, unknown keys are kept as they are.
  // 0; 1005 for a value of another type or not finite, the item left unchanged (one log line).
  int loadInfo(CFDictionaryRef info);
  // Whether a settings form loads (the check of loadInfo without the change).
  int checkInfo(CFDictionaryRef info) const;
  // True when the item's settings equal the settings form.
  bool compareInfo(CFDictionaryRef info) const;

  // An independent item with the same parameters (one reference for the caller).
  virtual QVCoreStackItem* createCopy() const;

 protected:
  QVCoreStackItem(const QString& classID, const QVCoreFilterDesc* desc);
  QVCoreStackItem(const QVCoreStackItem& other);
  ~QVCoreStackItem() override;
  // A value kept in the settings form beside the parameters (an item's data that is no
  // parameter, such as a mask's pixels): borrowed, null when the form has none. Setting null
  // removes it; either way it travels with createInfo, loadInfo, copies and reset like a key of a
  // newer model.
  CFTypeRef keptValue(CFStringRef key) const;
  void setKeptValue(CFStringRef key, CFTypeRef value);

 private:
  int indexOf(CFStringRef key) const;
  bool store(int index, const QVStackParamValue& value);
  // Reads a settings form into values and the unknown keys; 0 or 1005 (logged once).
  int read(CFDictionaryRef info, std::vector<QVStackParamValue>& values, CFMutableDictionaryRef* unknown) const;

  QString fClassID;
  const QVCoreFilterDesc* fDesc = nullptr;
  std::vector<QVStackParamValue> fValues;
  std::vector<QVStackParamValue> fDefaults;
  mutable std::vector<CFStringRef> fStrings;  // the CF forms paramCFString hands out
  CFMutableDictionaryRef fUnknown = nullptr;  // keys of a newer model, kept as read
};
