// A catalogued photo's record as the catalogue service lends it: its key, its file and the flag
// that keeps a file which crashed the application from being decoded again.
#pragma once

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

// Reference counted: a read hands out a copy with one reference, which the reader releases;
// changes reach the catalogue only through QVExploreService::update.
class QVExplorePhoto : public CBaseCore {
 public:
  QVExplorePhoto(const QVExploreKey& key, const QVQtPath& path) : fKey(key), fPath(path) {}

  QVExploreKey key() const { return fKey; }
  QVQtPath path() const { return fPath; }
  // Set on a file that made the application crash while it was being decoded.
  bool isBadFile() const { return fBadFile; }
  void setBadFile(bool badFile) { fBadFile = badFile; }

 protected:
  ~QVExplorePhoto() override = default;

 private:
  QVExploreKey fKey;
  QVQtPath fPath;
  bool fBadFile = false;
};
