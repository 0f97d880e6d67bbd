// One photo of the compare view: which photo, where it stands in the compare set, how far its
// picture has climbed, and the data provider its layer draws; it holds the references it owns.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class QVCoreViewDataProvider;
class QVExploreMetadataProperties;

class BRCompareViewItem : public CBaseCore {
 public:
  // What the layer shows: nothing, a thumbnail, the embedded preview, a render of at least half
  // size, the actual pixels (the trace's quality numbers).
  static constexpr int kQualityNone = 0;
  static constexpr int kQualityThumbnail = 1;
  static constexpr int kQualityEmbedded = 2;
  static constexpr int kQualityHalf = 4;
  static constexpr int kQualityActual = 5;

  using Releaser = std::function<void(QVCoreViewDataProvider*)>;

  BRCompareViewItem() = default;
  explicit BRCompareViewItem(const QVExploreKey& k) : key(k) {}
  BRCompareViewItem(const BRCompareViewItem& other);
  BRCompareViewItem& operator=(const BRCompareViewItem& other);

  // A new item copying this one (one reference for the caller); always 0.
  int createCopy(BRCompareViewItem*& out) const;
  // Retains the new provider; the old one goes to the releaser when one is set, else is released.
  void setDocCtrlr(QVCoreViewDataProvider* provider);
  QVCoreViewDataProvider* docCtrlr() const { return fDocCtrlr; }
  // Retains the new record, releases the old.
  void setMetaData(QVExploreMetadataProperties* metaData);
  QVExploreMetadataProperties* metaData() const { return fMetaData; }
  bool docBoundsEmpty() const { return docWidth == 0 || docHeight == 0; }
  // Neither a provider nor a load in flight.
  bool needsToLoad() const { return !fDocCtrlr && loadToken == 0; }

  QVExploreKey key;
  QString guid;
  int32_t index = -1;
  bool inUse = false;
  bool mostSelected = false;
  int32_t loadToken = 0;
  // The photo's settings the item shows: each reload counts one up, and a render asked for
  // under an earlier count is never shown.
  int32_t generation = 0;
  int64_t previewJobID = 0;
  bool reloadPending = false;
  int32_t docWidth = 0;
  int32_t docHeight = 0;
  // 0 none, 1 a thumbnail of at most 160 x 120, 2 a larger proxy of a raw photo, 4 of another.
  int32_t thumbnailState = 0;
  // The quality shown (the constants above).
  int32_t loadedQuality = kQualityNone;
  bool bestQuality = false;
  bool actualPixelsQueued = false;
  bool exists = true;
  bool fullSizeCached = false;
  bool settingsInvalid = false;
  bool raw = false;
  int32_t orientation = 0;
  int32_t orientedWidth = 0;
  int32_t orientedHeight = 0;
  QString presetUUID;
  QString path;
  Releaser docCtrlrReleaser;

 protected:
  ~BRCompareViewItem() override;

 private:
  QVCoreViewDataProvider* fDocCtrlr = nullptr;
  QVExploreMetadataProperties* fMetaData = nullptr;
};
