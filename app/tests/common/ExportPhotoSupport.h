// The export tests' photos: a JPEG of one colour written at a path, catalogued, and handed over as
// the photo an export run takes.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include "HMExportPhoto.h"
#include "QVExploreService.h"
#include "CBaseCore.h"

namespace exporttest {

inline QVRef<HMExportPhoto> CataloguedPhoto(const QString& path, int width, int height, const QColor& colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  EXPECT_TRUE(image.save(path, "JPEG"));
  QVExploreKey key;
  EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0);
  QVRef<HMExportPhoto> photo(new HMExportPhoto());
  photo->setExploreKey(key);
  return photo;
}

}  // namespace exporttest
