// The print filmstrip: the widget set's strip, its controller and model, and its trace.
#include "QVPrintFilmstrip.h"

#include "BrowserItem.h"
#include "BrowserItemBadges.h"
#include "HMUtils.h"
#include "IFilmstripLeader.h"
#include "QVPrintFilmstripController.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoFilmstripModel.h"
#include "ZarvoGraphicsView.h"

// Builds the print strip on a borrowed view and passes its requests to a controller and model that
// it creates and deletes itself. Photos come in through setLeader, which gives the same leader to
// both; from then on photos are named by key and looked up in the controller. Whether a photo is
// ticked is not stored here: the window's callbacks answer that, and they are held by reference,
// so they must outlive the strip.
QVPrintFilmstrip::QVPrintFilmstrip(const IQVPrintFilmstripControllerCallbacks& callbacks, ZarvoGraphicsView* view,
                                   QObject* parent)
    : QObject(parent), fCallbacks(callbacks), fView(view), fModel(new ZarvoFilmstripModel(nullptr)) {
  fController = new QVPrintFilmstripController(fCallbacks, fView, fModel, nullptr);
  fController->initController();
  // Each cell shows its photo's file name under the picture.
  ZarvoBrowserTheme theme = ZarvoBrowserTheme::createDefaultTheme();
  theme.cellLayoutKind = 7;
  // Every cell keeps its check box, however small the strip.
  theme.compactSmallCells = false;
  fController->setTheme(theme);
  fController->setCellTextEnabled(true);
  fController->setLabelOptions(-1, theme.bottomLabel, 3);
  fController->setLabelVisibility(-1, ZarvoBrowserTheme::kShowAlways, -1);
  QString profile;
  // The display profile is set only when the lookup returns 0; on any other result the controller
  // keeps what it had.
  if (HMUtils::GetWidgetColorProfileName(fView, profile) == 0) fController->setDisplayProfile(profile);
}

QVPrintFilmstrip::~QVPrintFilmstrip() {
  // The controller reads the model on its way out: it goes first.
  setLeader(nullptr);
  // Controller and model were both created with a null parent, so Qt does not delete them along
  // with this object.
  delete fController;
  delete fModel;
}

void QVPrintFilmstrip::setLeader(IFilmstripLeader* leader) {
  // A refresh still waiting must not fire once there is no leader to draw from.
  if (!leader) fController->refreshTimer()->stop();
  // The model switches first, so the controller's own setLeader already finds it on the new
  // leader.
  fModel->setLeader(leader);
  fController->setLeader(leader);
}

void QVPrintFilmstrip::setVisible(bool visible) {
  fView->setVisible(visible);
  if (!visible) fModel->clearLocalResizedImageCache();
}

bool QVPrintFilmstrip::isVisible() const { return fView->isVisible(); }

void QVPrintFilmstrip::select(const QVExploreKey& key) {
  // A key the strip does not hold leaves the present selection alone.
  if (fController->indexOfKey(key) < 0) return;
  fController->selectKeys({key}, key);
}

void QVPrintFilmstrip::updateCheck(const QVExploreKey& key) {
  // No state is passed along: the controller's override asks the window again. A photo without an
  // item is skipped.
  if (BrowserItem* item = fController->itemForKey(key)) fController->setBrowserItemMetaData(item, true);
}

QList<QVExploreKey> QVPrintFilmstrip::keys() const { return fController->keys(); }

QRect QVPrintFilmstrip::cellRect(const QVExploreKey& key) const {
  const int index = fController->indexOfKey(key);
  return index >= 0 ? fController->cellRect(index) : QRect();
}

QRect QVPrintFilmstrip::checkRect(const QVExploreKey& key) const {
  const QRect cell = cellRect(key);
  if (cell.isNull()) return {};
  // Where the cell draws its check box: the corner of the part above the file name.
  const QRectF inner = QRectF(QPointF(0, 0), QSizeF(cell.size())).adjusted(1, 1, -1, -1);
  // With a label height of 20, a 100 by 120 cell gives an inner area of 98 by 118 at (1, 1) and a
  // badge area of 98 by 98. The box found there is relative to the cell, so it is rounded outward
  // to whole pixels and then moved by the cell's corner.
  const QRectF badges(inner.left(), inner.top(), inner.width(), inner.height() - fController->theme().labelHeight);
  return BrowserItemBadges::checkboxRect(badges).toAlignedRect().translated(cell.topLeft());
}

void QVPrintFilmstrip::traceCells() const {
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  QWidget* viewport = fView->viewport();
  for (const QVExploreKey& key : keys()) {
    const QRect cell = cellRect(key);
    if (cell.isNull()) continue;
    const QString name = fController->leader() ? fController->leader()->label(key, 0) : QString();
    // Without a callback the photo is traced as checked.
    const bool checked = !fCallbacks.isItemEnabled || fCallbacks.isItemEnabled(key);
    const QPoint at = viewport->mapToGlobal(cell.topLeft());
    // The file name is filled in last, so a percent sequence inside it is not taken for a
    // placeholder.
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("print: filmstrip cell %1 %2 %3 %4 %5 %6 %7")
                                             .arg(key.identifier())
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(cell.width())
                                             .arg(cell.height())
                                             .arg(checked ? "checked" : "unchecked", name));
    const QRect check = checkRect(key);
    const QPoint checkAt = viewport->mapToGlobal(check.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("print: filmstrip check %1 %2 %3 %4 %5 %6")
                                             .arg(key.identifier())
                                             .arg(checkAt.x())
                                             .arg(checkAt.y())
                                             .arg(check.width())
                                             .arg(check.height())
                                             .arg(name));
  }
}
