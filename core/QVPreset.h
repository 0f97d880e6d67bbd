// Preset records: the interface every preset kind implements, the common record that
// all presets share (name, author, description, factory flag, sort order, properties).
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include "QVCoreTypes.h"
#include "QVDictionary.h"
#include "QVString.h"

// The data dictionary of a preset: its own new dictionary, or a wrapper over a given
// one (not copied; retained while wrapped).
class QV_EXPORT QVPresetData : public QVDictionary {
 public:
  QVPresetData();
  explicit QVPresetData(CFDictionaryRef dict);         // read-only
  explicit QVPresetData(CFMutableDictionaryRef dict);  // read and write

  // The wrapped mutable dictionary (the stored form), not retained; null over a
  // read-only dictionary.
  CFMutableDictionaryRef getPresetData() const { return mutableDictionary(); }
  // A new mutable copy; the caller releases it.
  CFMutableDictionaryRef copyPresetData() const { return copyDictionary(); }
  // The string under key, or a copy of defaultValue when the key holds no string.
  QVString getQVStringValue(CFStringRef key, const QVString& defaultValue) const;
  void setQVStringValue(CFStringRef key, const QVString& value);
};

// The preset interface. applyToImage takes (source, destination, option, mask, extra,
// rectangle, flags); its meaning belongs to the preset kind.
class QV_EXPORT QVPresetModule {
 public:
  virtual ~QVPresetModule();
  virtual void initWithPresetData(CFMutableDictionaryRef dict) = 0;
  virtual void initializePresetData();              // default data; nothing here
  virtual CFMutableDictionaryRef presetData() = 0;  // borrowed
  virtual int applyToImage(struct __QVImage* source, struct __QVImage* destination, int option, struct __QVImage* mask,
                           struct __QVImage* extra, _QVRect rect, int flags) = 0;
  virtual void deletePreset() = 0;  // destroys the preset object itself
  virtual bool isFactoryPreset() const = 0;
  virtual void addModuleData(CFMutableDictionaryRef dict) = 0;
  virtual int initWithPresetRawData(CFDataRef data) = 0;
};

// The common preset record. Abstract: each concrete kind provides deletePreset.
class QV_EXPORT QVPreset : public QVPresetModule {
 public:
  // Keys of the common record, and the key a kind with its own dictionary nests it under.
  static const CFStringRef kPresetNameKey;     // "presetName"
  static const CFStringRef kAuthorKey;         // "author"
  static const CFStringRef kDescriptionKey;    // "description"
  static const CFStringRef kFactoryPresetKey;  // "isFactoryPreset"
  static const CFStringRef kSortOrderKey;      // "sortOrder"
  static const CFStringRef kPropertiesKey;     // "properties"
  static const CFStringRef kCommonDataKey;     // "presetCommonData"

  QVPreset();
  ~QVPreset() override;
  QVPreset(const QVPreset&) = delete;
  QVPreset& operator=(const QVPreset&) = delete;

  // Reads the nested "presetCommonData" dictionary when there is one, else dict itself,
  // and copies only what is present and set: strings, a true factory flag, non-zero
  // sort order and properties. Keys the source lacks keep their values.
  void initWithPresetData(CFMutableDictionaryRef dict) override;
  CFMutableDictionaryRef presetData() override;  // the common keys at the top level
  int applyToImage(struct __QVImage* source, struct __QVImage* destination, int option, struct __QVImage* mask,
                   struct __QVImage* extra, _QVRect rect, int flags) override;  // 1025: a record cannot be applied
  bool isFactoryPreset() const override;
  // Stores this preset's data dictionary in dict under "presetCommonData".
  void addModuleData(CFMutableDictionaryRef dict) override;
  // Parses property-list bytes with mutable containers and runs the virtual
  // initWithPresetData; 1002 when they do not parse to a dictionary.
  int initWithPresetRawData(CFDataRef data) override;

  QVString name() const;
  void setName(const QVString& name);
  QVString author() const;
  void setAuthor(const QVString& author);
  QVString description() const;
  void setDescription(const QVString& description);
  void setFactoryPreset(bool factory);
  int customSortOrder() const;
  void setCustomSortOrder(int order);
  int properties() const;
  void setProperties(int properties);

 protected:
  QVPresetData* fPresetData;
};
