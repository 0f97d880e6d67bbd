// The metadata section of an export preset: whether it applies, the metadata template merged
// into each photo and which blocks of metadata the written file keeps.
#pragma once

#include <QJsonObject>
#include <QString>

#include <string>

#include "CBaseCore.h"
#include "QVExploreMetadataBlocks.h"

class HMExportMetadata : public CBaseCore {
 public:
  HMExportMetadata() = default;

  bool dirty() const { return fDirty; }
  void setDirty(bool dirty) { fDirty = dirty; }
  // A new record with every field and a clean dirty flag (one reference for the caller).
  HMExportMetadata* copy() const;
  QJsonObject toJson() const;
  // Every key with its read default: a "filter" that is missing or no object drops every
  // block, although a new record keeps them all. Always 0.
  int fromJson(const QJsonObject& object);

  bool enabled() const { return fEnabled; }
  void setEnabled(bool on) { fEnabled = on; }
  bool expanded() const { return fExpanded; }
  void setExpanded(bool on) { fExpanded = on; }
  bool removeUnmanagedXMP() const { return fRemoveUnmanagedXMP; }
  void setRemoveUnmanagedXMP(bool on) { fRemoveUnmanagedXMP = on; }
  // The metadata template merged into each exported photo (empty: none).
  const std::string& presetGuid() const { return fPresetGuid; }
  void setPresetGuid(const std::string& guid) { fPresetGuid = guid; }
  // The blocks of metadata the written file keeps.
  const QVExploreMetadataBlocks& filter() const { return fBlocks; }
  QVExploreMetadataBlocks& filter() { return fBlocks; }

 protected:
  ~HMExportMetadata() override = default;

 private:
  bool fDirty = false;
  bool fEnabled = false;
  bool fExpanded = false;
  bool fRemoveUnmanagedXMP = false;
  std::string fPresetGuid;
  QVExploreMetadataBlocks fBlocks = QVExploreMetadataBlocks::all();
};
