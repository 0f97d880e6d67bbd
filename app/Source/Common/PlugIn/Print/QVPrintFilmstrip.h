// The print window's filmstrip: the photos of the print in order, each with a check mark that
// takes it in or out of the print; the selected one is the print's most selected photo.
#pragma once

#include <QListWidget>

#include "QVExploreKey.h"

class QVPrintController;

class QVPrintFilmstrip : public QListWidget {
  Q_OBJECT

 public:
  QVPrintFilmstrip(QVPrintController* controller, QWidget* parent);

  // One cell for each photo of the print, in order, the most selected one selected.
  void fill();
  int checkedCount() const;
  QVExploreKey keyAt(int row) const;
  // A cell's place and the place of its check mark, in the strip's viewport.
  QRect cellRect(int row) const;
  QRect checkRect(int row) const;
  // Writes the cells' and check marks' places on the screen to the trace.
  void traceCells() const;

 signals:
  // A photo was taken in or out of the print.
  void checksChanged();

 private:
  QVPrintController* fController;
  bool fFilling = false;
};
