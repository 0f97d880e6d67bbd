// The watermark section of an export preset: whether it applies and its ordered watermarks; its
// byte form is a watermark style's data.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <string>
#include <vector>

#include "CBaseCore.h"
#include "HMExportWatermarkEntry.h"

class HMExportWatermarkParams : public CBaseCore {
 public:
  HMExportWatermarkParams() = default;

  // The section's own flag or any entry's.
  bool dirty() const;
  // Sets the section's own flag and clears every entry's.
  void setDirty(bool dirty);
  // A new section with copies of every entry and a clean dirty flag, no style (one reference for
  // the caller).
  HMExportWatermarkParams* copy() const;
  // "enabled", "expanded" and, when there are entries, "entries".
  QJsonObject toJson() const;
  // "enabled" and "expanded" false when missing; "entries" read in order. Always 0.
  int fromJson(const QJsonObject& object);
  // The JSON object as indented UTF-8 text.
  QByteArray serialize() const;
  // 1001 (nothing changed) for text that is no JSON; else fromJson of its object. 0.
  int deserialize(const QByteArray& data);
  // The same number of entries, equal in order; the rest does not count.
  bool operator==(const HMExportWatermarkParams& other) const;
  bool operator!=(const HMExportWatermarkParams& other) const { return !(*this == other); }

  bool enabled() const { return fEnabled; }
  void setEnabled(bool on) { fEnabled = on; }
  bool expanded() const { return fExpanded; }
  void setExpanded(bool on) { fExpanded = on; }
  size_t entryCount() const { return fEntries.size(); }
  // Borrowed.
  HMExportWatermarkEntry* entryAt(size_t index) const { return fEntries[index].get(); }
  // Appends the entry with a reference of the section (none: nothing); no change of the flag.
  void addEntry(HMExportWatermarkEntry* entry) {
    if (entry) fEntries.push_back(QVRef<HMExportWatermarkEntry>::Retain(entry));
  }
  // Removes the entry at index and marks the section changed; an index past the last entry
  // changes nothing.
  void removeEntry(size_t index);
  // Holds copies of the entries in their order (the caller keeps its own).
  void setEntries(const std::vector<HMExportWatermarkEntry*>& entries);
  void clearEntries() { fEntries.clear(); }

  // The watermark style the section was read from or saved as (empty: none), and its name.
  const std::string& styleGuid() const { return fStyleGuid; }
  void setStyleGuid(const std::string& guid) { fStyleGuid = guid; }
  const QString& styleName() const { return fStyleName; }
  void setStyleName(const QString& name) { fStyleName = name; }

 protected:
  ~HMExportWatermarkParams() override = default;

 private:
  bool fDirty = false;
  bool fEnabled = false;
  bool fExpanded = false;
  std::vector<QVRef<HMExportWatermarkEntry>> fEntries;
  std::string fStyleGuid;
  QString fStyleName;
};
