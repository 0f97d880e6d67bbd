// The older watermark module's preset: the logo's size, inset, opacity and place on the layer,
// each an entry of the record's dictionary, and the logo file kept as a bookmark.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "QVPreset.h"

class QVBookmark;

class HMWatermarkPreset : public QVPreset {
 public:
  // One of nine places: 0-2 the top row, 3-5 the middle, 6-8 the bottom; each left, centre, right.
  using WatermarkLocation = int32_t;

  HMWatermarkPreset();
  ~HMWatermarkPreset() override;

  // The common entries, then "size", "inset", "opacity" and "location" (a missing one reads 0),
  // and the logo's bookmark made again from "file_bookmark" (none when that holds none).
  void initWithPresetData(CFMutableDictionaryRef dict) override;
  // Destroys the record (the preset manager's releasePreset calls it).
  void deletePreset() override;

  // The logo's size and the distance from the edges, in per cent of the layer; the watermark
  // layer's opacity in per cent.
  int32_t size() const;
  void setSize(int32_t value);
  int32_t inset() const;
  void setInset(int32_t value);
  int32_t opacity() const;
  void setOpacity(int32_t value);
  WatermarkLocation location() const;
  void setLocation(WatermarkLocation value);

  // The logo file (borrowed; null for a new record).
  QVBookmark* fileBookmark() const { return fBookmark; }
  // Keeps a reference on the bookmark (giving up the one before) and stores its information
  // under "file_bookmark"; none removes the stored entry.
  void setFileBookmark(QVBookmark* bookmark);

 private:
  QVBookmark* fBookmark = nullptr;
};
