// The brackets of one HDR merge: loaded from catalogue keys, kept from the darkest to the brightest
// exposure, with the key frame (the reference of deghosting) and the base exposure among them.
#pragma once

#include <QList>

#include <map>
#include <vector>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class BRHDRItem;
class QVExploreService;

class BRHDRItems : public CBaseCore {
 public:
  // Deghosting levels handed to the merger.
  enum DeghostingLevel : int32_t { kDeghostOff = 0, kDeghostLow, kDeghostMedium, kDeghostHigh, kDeghostVeryHigh };

  BRHDRItems() = default;

  // One bracket per key in order: a bracket that fails to load ends the loading with its code
  // (those before it stay, no key frame is chosen); one that is not valid, or that the darkest
  // bracket so far cannot be merged with, is left out. Then the initial key frame; 0.
  int loadFromKeys(const QList<QVExploreKey>& keys, QVExploreService* service);
  // Inserts a bracket before the first one of equal or greater exposure value (so among equal
  // values the later comes first), with a reference; entered by key.
  void add(BRHDRItem* item);
  BRHDRItem* itemWithKey(const QVExploreKey& key) const;
  BRHDRItem* itemAt(int index) const;
  int count() const { return static_cast<int>(fItems.size()); }
  int countEnabled() const;
  // All brackets and the enabled ones.
  void evRange(int& count, int& enabled) const;
  QList<QVExploreKey> itemKeys() const;

  // The middle bracket's key (the darker of the two middle ones for an even count); the empty key
  // for no brackets.
  QVExploreKey calcKeyFrame() const;
  // The key frame becomes the middle bracket, which is marked base exposure (other marks stay).
  void assignInitialKeyFrame();
  // The bracket of key (when there is one) becomes base exposure; the key frame is key.
  void setKeyFrameKey(const QVExploreKey& key);
  const QVExploreKey& keyFrameKey() const { return fKeyFrameKey; }
  BRHDRItem* keyFrameItem() const { return itemWithKey(fKeyFrameKey); }
  // Clears every base-exposure mark, then marks and enables the bracket of key; with useKey false
  // the middle bracket's key is computed first and still the given key's bracket is marked.
  void selectBaseExposure(QVExploreKey& key, bool useKey);
  // The first bracket, in exposure order, marked base exposure.
  BRHDRItem* baseExposureItem() const;

  int32_t deghostingLevel() const { return fDeghostingLevel; }
  void setDeghostingLevel(int32_t level) { fDeghostingLevel = level; }
  bool align() const { return fAlign; }
  void setAlign(bool align) { fAlign = align; }

 protected:
  ~BRHDRItems() override;

 private:
  std::vector<BRHDRItem*> fItems;
  std::map<QVExploreKey, BRHDRItem*> fItemsByKey;
  QVExploreKey fKeyFrameKey;
  int32_t fDeghostingLevel = kDeghostMedium;
  bool fAlign = true;
};
