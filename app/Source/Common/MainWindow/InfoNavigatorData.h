// The summary of one photo that the info tab shows, gathered by a loader of HMInfoNavigator and
// written into the widget in one pass: texts, the capture date, user metadata and sync origin.
#pragma once

#include <QDateTime>
#include <QString>

#include "QVMetaDataTypes.h"

struct InfoNavigatorData {
  QString fileName;
  QString cameraMake;
  QString cameraModel;
  QString focalLength;
  QString lens;
  QDateTime captureDateTime;  // null when the source has none
  QString location;           // carried, not shown
  QString iso;
  QString shutterSpeed;
  QString aperture;
  QString exposure;  // for a catalogued video: its duration
  QString colorSpace;  // carried, not shown
  QString dimensions;
  QString fileSize;
  bool showUserMetadata = true;
  bool hasRating = false;
  bool hasUserFlag = false;
  bool hasColorLabel = false;
  int rating = 0;
  QVMetaDataUserFlags userFlag = 0;
  QString colorLabel;
  bool hasCloudStatus = false;
  QString cloudStatus;
};
