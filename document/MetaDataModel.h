// The store behind a metadata object: one entry per field name and namespace, with typed
// setters and getters, lists, promotion to the global namespace, copies and a listing.
#pragma once

#include <CoreFoundation/CFDate.h>

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "MetaDataEntry.h"

class QV_EXPORT MetaDataModel : public CBaseCore {
 public:
  // A field's key: its name as UTF-8 text and its namespace.
  using Key = std::pair<std::string, QVMetaDataNameSpace>;

  MetaDataModel() = default;
  ~MetaDataModel() override;

  static Key ConvertKey(CFStringRef name, QVMetaDataNameSpace nameSpace);
  // "Unknown", "Global", "EXIF" … for the namespaces; NULL for any other value.
  static CFStringRef NameSpaceName(QVMetaDataNameSpace nameSpace);

  MetaDataEntry* FindEntry(QVMetaDataNameSpace nameSpace, CFStringRef name) const;
  bool EntryExist(QVMetaDataNameSpace nameSpace, CFStringRef name) const;
  bool HasValue(QVMetaDataNameSpace nameSpace, CFStringRef name) const;
  // The existing entry, or a new one (kind none, not changed).
  MetaDataEntry* AddEntry(QVMetaDataNameSpace nameSpace, CFStringRef name);
  // The existing entry of the same key (the given one stays out), or the given one, retained.
  MetaDataEntry* AddEntry(MetaDataEntry* entry);
  void RemoveEntry(MetaDataEntry* entry);
  void RemoveEntry(QVMetaDataNameSpace nameSpace, CFStringRef name);

  void SetValueString(QVMetaDataNameSpace nameSpace, CFStringRef name, CFStringRef value);
  void SetValueRational(QVMetaDataNameSpace nameSpace, CFStringRef name, QVRational value);
  void SetValueInt32(QVMetaDataNameSpace nameSpace, CFStringRef name, int32_t value);
  void SetValueFloat(QVMetaDataNameSpace nameSpace, CFStringRef name, float value);
  void SetValueDate(QVMetaDataNameSpace nameSpace, CFStringRef name, QVDateRef value);
  void SetValueData(QVMetaDataNameSpace nameSpace, CFStringRef name, CFDataRef value);
  void SetValueGPSCoordinate(QVMetaDataNameSpace nameSpace, CFStringRef name, const _QVGPSCoordinate& value);
  // The time in the default time zone as "%d:%d:%d %d:%d:%d", stored as a string.
  void SetValueTime(QVMetaDataNameSpace nameSpace, CFStringRef name, CFAbsoluteTime time);

  // Borrowed values, or none.
  CFStringRef GetValueString(QVMetaDataNameSpace nameSpace, CFStringRef name) const;
  QVDateRef GetValueDate(QVMetaDataNameSpace nameSpace, CFStringRef name) const;
  CFDataRef GetValueData(QVMetaDataNameSpace nameSpace, CFStringRef name) const;
  CFStringRef FormatDateTimeValue(QVMetaDataNameSpace nameSpace, CFStringRef name) const;
  // Whether the entry exists; the out value is zeroed first (rational, GPS) or left as it
  // is when absent (integer, float).
  bool GetValueRational(QVMetaDataNameSpace nameSpace, CFStringRef name, QVRational* out) const;
  bool GetValueGPSCoordinate(QVMetaDataNameSpace nameSpace, CFStringRef name, _QVGPSCoordinate* out) const;
  bool GetValueInt32(QVMetaDataNameSpace nameSpace, CFStringRef name, int32_t* out) const;
  bool GetValueFloat(QVMetaDataNameSpace nameSpace, CFStringRef name, float* out) const;

  MetaDataEntry* CreateList(QVMetaDataNameSpace nameSpace, CFStringRef name);
  MetaDataEntry* AddListValue(QVMetaDataNameSpace nameSpace, CFStringRef name, CFStringRef value);
  MetaDataEntry* GetListData(QVMetaDataNameSpace nameSpace, CFStringRef name) const;

  bool HasNameSpaceTags(QVMetaDataNameSpace nameSpace) const;
  size_t GetCount() const { return fEntries.size(); }
  // Every key, ascending by name bytes and then by namespace.
  std::vector<Key> GetKeys() const;
  bool Changed() const;
  // Marks every entry changed, so that a changed-only write writes them all.
  void ResetChanged();
  // Moves the entry to (its name, Global); the caller removes another Global entry first.
  void PromoteToGlobal(MetaDataEntry* entry);
  // Copies this model's entry into the target in place of the target's of the same key.
  void CopyTo(QVMetaDataNameSpace nameSpace, CFStringRef name, MetaDataModel* target) const;
  int CreateCopy(MetaDataModel** outCopy) const;
  // One line per entry with a display text: "<namespace>::<name> \"<text>\"\r\n".
  CFStringRef ShowAll(int32_t flags) const;

 private:
  struct KeyHash {
    size_t operator()(const Key& key) const {
      return std::hash<std::string>()(key.first) * 31 + static_cast<size_t>(key.second);
    }
  };
  std::unordered_map<Key, MetaDataEntry*, KeyHash> fEntries;  // each entry retained
};

// The field store of a metadata handle, lent for as long as the handle lives: tools that list
// every field (qvtool meta) walk it through the class above. None for a missing handle.
QV_EXPORT const MetaDataModel* QVMetaDataGetFieldModel(QVMetaDataRef metaData);
