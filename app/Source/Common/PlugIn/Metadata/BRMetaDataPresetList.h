// An owning list of metadata preset records: each record held by one reference of the list,
// released with it; sorted by name in natural order without regard to case.
#pragma once

#include <QList>
#include <QString>

class QVNDPresetWrapper;

class BRMetaDataPresetList {
 public:
  BRMetaDataPresetList() = default;
  BRMetaDataPresetList(const BRMetaDataPresetList&) = delete;
  BRMetaDataPresetList& operator=(const BRMetaDataPresetList&) = delete;
  ~BRMetaDataPresetList();

  // Takes a reference of its own; a null record is ignored.
  void add(QVNDPresetWrapper* preset);
  int count() const { return int(fPresets.size()); }
  // The record at index (borrowed), or null past the end.
  QVNDPresetWrapper* get(int index) const;
  // Whether a record has exactly this name (case-sensitive, not trimmed).
  bool containsName(const QString& name) const;
  void sort();

 private:
  QList<QVNDPresetWrapper*> fPresets;
};
