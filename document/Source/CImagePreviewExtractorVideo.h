// The extractor of video files: the first frame (turned upright) as the intermediate preview and
// the container's metadata (size, duration, date, turn, camera, location) through the video reader.
#pragma once

#include "CImagePreviewExtractor.h"

class CImagePreviewExtractorVideo : public CImagePreviewExtractor {
 public:
  CImagePreviewExtractorVideo();
  int extract(CImageDoc** outDoc) override;
  // The stream's size is the metadata's, whatever the turn.
  bool keepsStoredDimensions() const override { return true; }
};
