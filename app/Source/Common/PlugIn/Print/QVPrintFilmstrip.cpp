// The print filmstrip: a cell per photo with its picture from the preview service's cache, its
// name and a check mark; unticking takes the photo out of the print.
#include "QVPrintFilmstrip.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <mutex>

#include "HMUtils.h"
#include "QVPreviewSvc.h"
#include "QVPrintController.h"
#include "QVPrintViewItem.h"

namespace {

constexpr int kPrintStripPicture = 96;
constexpr int kPrintStripKeyRole = Qt::UserRole + 1;

// The picture a cell shows: the photo's preview the service holds, else an empty frame.
QIcon PrintStripPicture(const QVExploreKey& key, const QString& displayProfile) {
  QImage picture;
  if (QVPreviewSvc* service = QVPreviewSvc::sharedInstance()) {
    // The photo's picture as the browse shows it on this screen (made for the screen's profile),
    // else one made without a profile.
    if (QVPreviewSvcEntry* entry = service->checkCacheCopy(key)) {
      int32_t serial = 0;
      if (!entry->getPreviewCopy(picture, QString(), displayProfile, serial) && !displayProfile.isEmpty())
        entry->getPreviewCopy(picture, QString(), QString(), serial);
      entry->Release();
    }
  }
  QPixmap cell(kPrintStripPicture, kPrintStripPicture);
  cell.fill(Qt::transparent);
  QPainter painter(&cell);
  if (!picture.isNull()) {
    const QImage fitted = picture.scaled(cell.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage((cell.width() - fitted.width()) / 2, (cell.height() - fitted.height()) / 2, fitted);
  } else {
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(cell.rect().adjusted(8, 16, -9, -17));
  }
  // The selected cell shows the photo as it is (the view would tint it with the highlight).
  QIcon icon;
  icon.addPixmap(cell, QIcon::Normal);
  icon.addPixmap(cell, QIcon::Selected);
  return icon;
}

}  // namespace

QVPrintFilmstrip::QVPrintFilmstrip(QVPrintController* controller, QWidget* parent)
    : QListWidget(parent), fController(controller) {
  setObjectName(QStringLiteral("filmstripView"));
  setViewMode(QListView::IconMode);
  setFlow(QListView::LeftToRight);
  setWrapping(false);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setIconSize(QSize(kPrintStripPicture, kPrintStripPicture));
  setGridSize(QSize(kPrintStripPicture + 24, kPrintStripPicture + 36));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setMinimumHeight(kPrintStripPicture + 54);
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (fFilling) return;
    const QVExploreKey key = item->data(kPrintStripKeyRole).value<QVExploreKey>();
    fController->setEnabled(key, item->checkState() == Qt::Checked);
    traceCells();
    emit checksChanged();
  });
  connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (fFilling || !item) return;
    fController->setMostSelected(item->data(kPrintStripKeyRole).value<QVExploreKey>());
  });
}

void QVPrintFilmstrip::fill() {
  fFilling = true;
  clear();
  std::lock_guard<std::recursive_mutex> hold(fController->lock());
  QVPrintViewItems& items = fController->viewItems();
  const QVExploreKey selected = items.mostSelectedKey();
  QString profile;
  if (HMUtils::GetWidgetColorProfileName(this, profile) != 0) profile.clear();
  for (const QVExploreKey& key : items.keys()) {
    const QVPrintViewItem* photo = items.find(key);
    if (!photo) continue;
    auto* cell = new QListWidgetItem(PrintStripPicture(key, profile), photo->path.filename(), this);
    cell->setData(kPrintStripKeyRole, QVariant::fromValue(key));
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    cell->setCheckState(photo->inUse ? Qt::Checked : Qt::Unchecked);
    cell->setToolTip(photo->path.path());
    if (key == selected) setCurrentItem(cell);
  }
  fFilling = false;
}

int QVPrintFilmstrip::checkedCount() const {
  int checked = 0;
  for (int row = 0; row < count(); ++row) checked += item(row)->checkState() == Qt::Checked ? 1 : 0;
  return checked;
}

QVExploreKey QVPrintFilmstrip::keyAt(int row) const {
  const QListWidgetItem* cell = item(row);
  return cell ? cell->data(kPrintStripKeyRole).value<QVExploreKey>() : QVExploreKey();
}

QRect QVPrintFilmstrip::cellRect(int row) const { return visualRect(model()->index(row, 0)); }

QRect QVPrintFilmstrip::checkRect(int row) const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QModelIndex index = model()->index(row, 0);
  option.rect = visualRect(index);
  option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                     QStyleOptionViewItem::HasDecoration;
  option.decorationPosition = QStyleOptionViewItem::Top;
  option.displayAlignment = Qt::AlignHCenter | Qt::AlignBottom;
  option.text = index.data(Qt::DisplayRole).toString();
  option.checkState = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
  option.index = index;
  return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

void QVPrintFilmstrip::traceCells() const {
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  for (int row = 0; row < count(); ++row) {
    const QString key = QString::number(keyAt(row).identifier());
    const QRect cell = cellRect(row);
    const QPoint at = viewport()->mapToGlobal(cell.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("print: filmstrip cell %1 %2 %3 %4 %5 %6 %7")
                                             .arg(key)
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(cell.width())
                                             .arg(cell.height())
                                             .arg(item(row)->checkState() == Qt::Checked ? "checked" : "unchecked")
                                             .arg(item(row)->text()));
    const QRect check = checkRect(row);
    const QPoint checkAt = viewport()->mapToGlobal(check.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("print: filmstrip check %1 %2 %3 %4 %5 %6")
                                             .arg(key)
                                             .arg(checkAt.x())
                                             .arg(checkAt.y())
                                             .arg(check.width())
                                             .arg(check.height())
                                             .arg(item(row)->text()));
  }
}
