// A photo or video of a card or folder as the import grid shows it: the catalogue's key of the
// file, its folder's key, the source it belongs to, its capture date and the thumbnail once made.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include <mutex>

#include "BRImportItem.h"
#include "QVExploreKey.h"

class BRImportPhotoOrVideo : public BRImportItem {
 public:
  enum Type { kPhoto = 2, kVideo = 3 };

  BRImportPhotoOrVideo(const QVExploreKey& key, const QVExploreKey& parentKey, const QString& name,
                       const QString& deviceId, int type);

  QVExploreKey parentKey;
  QString deviceId;
  int type = kPhoto;
  QDateTime captureDate;

  bool hasThumb() const;
  void setThumb(const QImage& image);
  QImage thumb() const;

 protected:
  ~BRImportPhotoOrVideo() override = default;

 private:
  mutable std::mutex fThumbLock;
  QImage fThumb;  // guarded by fThumbLock
};
