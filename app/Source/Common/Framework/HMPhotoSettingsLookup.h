// The process-wide table of which kinds of edit settings each photo's current settings hold,
// by catalogue key, so grids can mark photos without reading the settings store.
#pragma once

#include <QList>
#include <QMap>
#include <QMutex>

#include <cstdint>

#include "QVExploreKey.h"

class QVNDPresetWrapper;

class HMPhotoSettingsLookup {
 public:
  static constexpr uint32_t kNoiseReductionBit = 1u << 8;

  static HMPhotoSettingsLookup* sharedInstance();

  // Records the kinds of the settings; true when the table now holds the key.
  bool addPhotoSettings(const QVExploreKey& key, QVNDPresetWrapper* settings);
  // Sets a listed key's bits to 0 (the entry stays); true when there was an entry.
  bool clearPhotoSettings(const QVExploreKey& key);
  // The key's bits; 0 without an entry.
  uint32_t lookupPhotoSettings(const QVExploreKey& key);
  // Moves the entries of the old keys to the new ones, pairwise; lists of unequal length
  // change nothing.
  void rekey(const QList<QVExploreKey>& oldKeys, const QList<QVExploreKey>& newKeys);
  void clear();

  // The number of keys in the order table (tests).
  int orderCountForTesting();

 private:
  HMPhotoSettingsLookup() = default;
  struct SettingsInfo {
    uint32_t bits = 0;
  };
  bool _addPhotoSettings(const QVExploreKey& key, uint32_t bits);
  bool _clearPhotoSettings(const QVExploreKey& key);
  bool replacePhotoSettings(const QVExploreKey& key, uint32_t bits);

  QMutex fLock;
  QMap<QVExploreKey, SettingsInfo> fSettings;
  QMap<quint64, QVExploreKey> fOrder;
  static quint64 mNextId;
};
