// Stand-in of the browse preview (the photo shown large over the grid) until view switching is
// built: made by the browse controller over its grid (journalled); it never opens a photo.
#pragma once

#include <QObject>

#include "QVExploreKey.h"

class BRController;
class BRGridController;

class BRPreview : public QObject {
  Q_OBJECT

 public:
  BRPreview(BRController* controller, BRGridController* grid);

 signals:
  // A location the preview opened.
  void keyOpen(const QVExploreKey& key);
};
