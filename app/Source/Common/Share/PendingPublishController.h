// Stand-in: the controller that publishes photos to the photo-sharing service, until it is built.
// Its start is journalled; a publish is one log line and "not supported" (1025), counted.
#pragma once

#include <QList>

#include "QVExploreKey.h"

class QWidget;

class BRPublishController {
 public:
  static int initialize();
  // Publishes the photos to the photo-sharing service: not available yet, so one log line and
  // "not supported" (1025); counted for tests.
  static int publish(const QList<QVExploreKey>& keys, QWidget* parent);
  static inline int sPublishCount = 0;
};
