// A catalogued video: its file, the user's marks and its length.
#pragma once

#include "QVExploreMediaItem.h"

class QVExploreVideo : public QVExploreMediaItem {
 public:
  QVExploreVideo() : QVExploreMediaItem(kExploreItemVideo) {}
  int64_t durationMs() const { return fDuration; }
  void setDurationMs(int64_t value) { fDuration = value; }

 protected:
  ~QVExploreVideo() override = default;

 private:
  int64_t fDuration = 0;
};
