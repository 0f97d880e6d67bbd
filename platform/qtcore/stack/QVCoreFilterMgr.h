// The filter registry of the edit-stack model: the filters, bundle kinds, groups and white-
// balance presets of the library's registry resource, and the filters registered at run time.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QMutex>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

struct QVCoreFilterDesc;
struct QVCoreStackBundleDesc;
struct QVCoreStackGroupDesc;
struct QVCoreWhiteBalancePreset;
class QVCoreStackItem;

class QVCoreFilterMgr {
 public:
  // The one registry of the process, read from the resource on first use.
  static QVCoreFilterMgr* sharedInstance();

  // The descriptions by id (they live as long as the process), null for an unknown id.
  const QVCoreFilterDesc* filterDesc(const QString& filterID) const;
  const QVCoreStackBundleDesc* bundleDesc(const QString& bundleClassID) const;
  const QVCoreStackGroupDesc* groupDesc(const QString& groupClassID) const;
  // Group weight (the order of groups in a stack); unknown groups sort last.
  int groupWeight(const QString& groupClassID) const;
  // White-balance preset 0-8; null outside.
  const QVCoreWhiteBalancePreset* whiteBalancePreset(int index) const;
  // The Kelvin and tint of a fixed preset (Daylight ... Flash); false for any other index.
  bool whiteBalanceLight(int index, float& kelvin, float& tint) const;
  QStringList filterIDs() const;
  QStringList bundleClassIDs() const;

  // A new filter item of the id (one reference for the caller), null for an unknown id.
  QVCoreStackItem* createFilter(const QString& filterID) const;
  // Registers a further filter from its description ("FilterID", "FilterName", "FilterParams"
  // as paramInfoWithKey writes them). 0; 1005 for a description that does not read; 1025 for an
  // id already registered.
  int addInfo(CFDictionaryRef info);
  // Registers further groups, filters and bundle kinds from JSON of the registry's own form
  // ({"groups": [...], "filters": [...], "bundles": [...]}), for a model outside this one. 0; 1005
  // for JSON that does not read (the reason logged); 1025 when one of its ids is registered
  // already (nothing added).
  int addJSON(const QByteArray& json);

 private:
  QVCoreFilterMgr() = default;
  // Reads the registry's JSON: 0, or 1005 with the reason in *error.
  int loadJSON(const QByteArray& json, QString* error);
  const QVCoreFilterDesc* findFilter(const QString& filterID) const;
  mutable QMutex fLock;
  std::deque<std::unique_ptr<QVCoreFilterDesc>> fFilters;
  std::deque<std::unique_ptr<QVCoreStackBundleDesc>> fBundles;
  std::deque<std::unique_ptr<QVCoreStackGroupDesc>> fGroups;
  std::deque<std::unique_ptr<QVCoreWhiteBalancePreset>> fPresets;
};
