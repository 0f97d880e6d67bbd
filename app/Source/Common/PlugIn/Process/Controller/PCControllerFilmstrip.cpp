// The edit controller's picture of the edited photo for the filmstrip's cell and the second display.
#include <QImage>

#include "PCController.h"
#include "PCStackDocCtrlr.h"
#include "TWStyleSource.h"

int PCController::createFilmStripPreview(QImage& outPicture) const {
  outPicture = QImage();
  if (!fDocCtrlr) return 1026;
  outPicture = TWStyleSource::render(fDocCtrlr, kFilmStripPreviewSide);
  return outPicture.isNull() ? 1003 : 0;
}
