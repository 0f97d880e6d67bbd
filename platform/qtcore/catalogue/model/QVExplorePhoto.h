// A catalogued photo: its file, the user's marks, what its metadata gives, and the state of its
// edit settings and raw rendering.
#pragma once

#include "QVExploreMediaItem.h"

class QVExplorePhoto : public QVExploreMediaItem {
 public:
  QVExplorePhoto() : QVExploreMediaItem(kExploreItemPhoto) {}
  // The landed form: a photo record of key and path.
  QVExplorePhoto(const QVExploreKey& key, const QVQtPath& path) : QVExploreMediaItem(kExploreItemPhoto) {
    setKey(key);
    setPath(path);
    setName(path.filename());
  }

  // Whether the photo carries edit settings (0 none).
  int32_t settingsState() const { return fSettingsState; }
  void setSettingsState(int32_t value) { fSettingsState = value; }
  // The raw engine's answer for the file (0 not asked) and the tier of its raw support.
  int32_t rawAnswer() const { return fRawAnswer; }
  void setRawAnswer(int32_t value) { fRawAnswer = value; }
  int32_t rawTier() const { return fRawTier; }
  void setRawTier(int32_t value) { fRawTier = value; }
  // The number of layers of a layered photo document (0 when not known: the cataloguer does not
  // open documents) and whether the photo is such a document of more than one layer.
  int32_t layerCount() const { return fLayerCount; }
  void setLayerCount(int32_t value) { fLayerCount = value; }
  bool isMultiLayerZelk() const { return fLayerCount > 1 && path().isQVPhoto(); }
  // The kinds of edit the photo's settings hold, as the edit side's filter tools count them (the
  // bits searches test); -1 when not known, and an update then keeps the stored ones.
  int32_t ndeBits() const { return fNdeBits; }
  void setNdeBits(int32_t value) { fNdeBits = value; }
  // What the preview generation recorded: the corrupt state (0 none, 1 corrupt, 2 sidecar
  // conflict, 3 errors while processing), the count of processing errors, and when the photo was
  // last processed (seconds since 1970, UTC; 0 never).
  static constexpr int32_t kCorruptSidecarConflict = 2;
  int32_t corruptState() const { return fCorruptState; }
  void setCorruptState(int32_t value) { fCorruptState = value; }
  int32_t processingErrors() const { return fProcessingErrors; }
  void setProcessingErrors(int32_t value) { fProcessingErrors = value; }
  void clearProcessingErrors() { fProcessingErrors = 0; }
  int64_t lastProcessedTime() const { return fProcessedAt; }
  void setLastProcessedTime(int64_t value) { fProcessedAt = value; }

  // The size after the edit's crop; 0 when not cropped or not known.
  int32_t postCropWidth() const { return fPostCropWidth; }
  int32_t postCropHeight() const { return fPostCropHeight; }
  void setPostCropSize(int32_t width, int32_t height) {
    fPostCropWidth = width;
    fPostCropHeight = height;
  }

 protected:
  explicit QVExplorePhoto(int32_t type) : QVExploreMediaItem(type) {}
  ~QVExplorePhoto() override = default;

 private:
  int32_t fSettingsState = 0;
  int32_t fRawAnswer = 0;
  int32_t fRawTier = 0;
  int32_t fLayerCount = 0;
  int32_t fNdeBits = -1;
  int32_t fPostCropWidth = 0;
  int32_t fPostCropHeight = 0;
  int32_t fCorruptState = 0;
  int32_t fProcessingErrors = 0;
  int64_t fProcessedAt = 0;
};
