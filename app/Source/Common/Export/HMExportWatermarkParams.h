// The watermark section of an export preset: whether it applies and its ordered watermarks.
#pragma once

#include <QJsonObject>

#include <vector>

#include "CBaseCore.h"
#include "HMExportWatermarkEntry.h"

class HMExportWatermarkParams : public CBaseCore {
 public:
  HMExportWatermarkParams() = default;

  bool dirty() const { return fDirty; }
  void setDirty(bool dirty) { fDirty = dirty; }
  // A new section with copies of every entry and a clean dirty flag (one reference for the caller).
  HMExportWatermarkParams* copy() const;
  QJsonObject toJson() const;
  // "enabled" and "expanded" false when missing; "entries" read in order. Always 0.
  int fromJson(const QJsonObject& object);

  bool enabled() const { return fEnabled; }
  void setEnabled(bool on) { fEnabled = on; }
  bool expanded() const { return fExpanded; }
  void setExpanded(bool on) { fExpanded = on; }
  size_t entryCount() const { return fEntries.size(); }
  // Borrowed.
  HMExportWatermarkEntry* entryAt(size_t index) const { return fEntries[index].get(); }
  // Appends the entry with a reference of the section.
  void addEntry(HMExportWatermarkEntry* entry) { fEntries.push_back(QVRef<HMExportWatermarkEntry>::Retain(entry)); }

 protected:
  ~HMExportWatermarkParams() override = default;

 private:
  bool fDirty = false;
  bool fEnabled = false;
  bool fExpanded = false;
  std::vector<QVRef<HMExportWatermarkEntry>> fEntries;
};
