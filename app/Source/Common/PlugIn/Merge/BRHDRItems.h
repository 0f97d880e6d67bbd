// The brackets of one HDR merge: loaded from catalogue keys, kept from the darkest to the brightest
// exposure, with the key frame (the reference of deghosting) and the base exposure among them.
#pragma once

#include <QList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVProgress.h"

class BRHDRItem;
class QVRawFileSet;
class QVExploreService;

class BRHDRItems : public CBaseCore {
 public:
  // Deghosting levels handed to the merger.
  enum DeghostingLevel : int32_t { kDeghostOff = 0, kDeghostLow, kDeghostMedium, kDeghostHigh, kDeghostVeryHigh };

  BRHDRItems();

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

  // ---- the merge ----
  // Merges the enabled brackets at full size (saving) or half size (the preview): each bracket
  // makes its linear pixels (in parallel), the merger combines them with the key frame as the
  // reference (-1 when it is not enabled), the deghosting level and align. A full-size merge
  // needs no preview merge before it: the inputs are made when there are none, and the shifts
  // found by an earlier merge of the same brackets are reused. The progress's cancel stops it.
  // 0; 1005 fewer than one enabled bracket or a bracket that cannot be read; 1016 no key-frame
  // bracket; 1002 the merger gave nothing; 1007 cancelled (the last merge's results then stay).
  int merge(QVProgressRef progress, bool fullSize);
  // Every bracket drops its linear pixels (before a full-size merge after a preview one).
  void clearRawImages();
  // The last merge's 16-bit R, G, B samples (the radiance at the base exposure times 2^-m, m the
  // key-frame bracket's merge exposure) and their size.
  const std::vector<uint16_t>& mergedRawPixels() const { return fMerged; }
  int32_t mergedWidth() const { return fMergedWidth; }
  int32_t mergedHeight() const { return fMergedHeight; }
  // The last preview merge's map of ghosted areas (0-255 a pixel, of its size), and the share of
  // the last merge's pixels that deghosting changed.
  const std::vector<uint8_t>& ghostMap() const { return fGhost; }
  double ghostShare() const { return fGhostShare; }
  // The progress's cancel callback: stores cancelled in the bool context points to.
  static void cancelCB(QVProgressRef progress, void* context, bool cancelled);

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
  std::unique_ptr<QVRawFileSet> fRawFileSet;
  std::vector<BRHDRItem*> fSetItems;  // the brackets of the set's positions (no reference of their own)
  bool fRawFileSetFullSize = false;
  std::vector<uint16_t> fMerged;
  int32_t fMergedWidth = 0;
  int32_t fMergedHeight = 0;
  std::vector<uint8_t> fGhost;
  double fGhostShare = 0;
};
