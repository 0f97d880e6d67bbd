// The common rating, like/dislike and colour controls: connected while the grid view is shown,
// set from the selection's merged record, each change saved for the whole selection.
#include "BRCommonMetadataController.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QSignalBlocker>

#include "BRController.h"
#include "BREditMetaDataMsg.h"
#include "BRGridController.h"
#include "BRUtils.h"
#include "HMPlaceTrace.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVShortcutManager.h"
#include "QVWidgets.h"
#include "ZarvoColorButton.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoRatingWidget.h"

namespace {

// The five stars' place on the screen ("metadata: common rating X Y W H") each time the rating
// control is painted at a new one.
class CommonRatingPlace : public QObject {
 public:
  // The watched widget is also the QObject parent, so the filter is deleted with it and fWidget
  // does not outlive its target.
  explicit CommonRatingPlace(ZarvoRatingWidget* widget) : QObject(widget), fWidget(widget) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == fWidget && event->type() == QEvent::Paint) {
      // The union of the first and last star's rectangles spans the whole row, whatever else the
      // widget draws.
      const QRect stars = fWidget->starRect(1).united(fWidget->starRect(5));
      const QRect place(fWidget->mapToGlobal(stars.topLeft()), stars.size());
      if (!stars.isEmpty() && place != fPlace) {
        fPlace = place;
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("metadata: common rating %1 %2 %3 %4")
                                                 .arg(place.x())
                                                 .arg(place.y())
                                                 .arg(place.width())
                                                 .arg(place.height()));
      }
    }
    // The paint event is passed on, so the widget still draws itself.
    return QObject::eventFilter(watched, event);
  }

 private:
  ZarvoRatingWidget* fWidget;
  QRect fPlace;
};

}  // namespace

BRCommonMetadataController::BRCommonMetadataController(BRController* controller) : fController(controller) {
  // Queued although sender and receiver are the same object: updateMetadata can be called from
  // inside a control's own change signal, and the control is then set only after that handler has
  // returned. The values travel with the signal and are not read again.
  connect(this, &BRCommonMetadataController::updateMetadataGUISignal, this,
          &BRCommonMetadataController::onUpdateMetadataGUI, Qt::QueuedConnection);
}

BRCommonMetadataController::~BRCommonMetadataController() {
  deactivate();
  disconnect(this, &BRCommonMetadataController::updateMetadataGUISignal, this,
             &BRCommonMetadataController::onUpdateMetadataGUI);
}

// Looked up at each use and not cached. The result is null without a controller or host, or when
// the host's widget is of another class, so callers test it.
ZarvoRatingWidget* BRCommonMetadataController::ratingWidget() const {
  KTZHost* host = fController ? fController->host() : nullptr;
  return host ? qobject_cast<ZarvoRatingWidget*>(host->ratingWidget()) : nullptr;
}

ZarvoLikeDislikeWidget* BRCommonMetadataController::likeDislikeWidget() const {
  KTZHost* host = fController ? fController->host() : nullptr;
  return host ? qobject_cast<ZarvoLikeDislikeWidget*>(host->likeDislikeWidget()) : nullptr;
}

ZarvoColorButton* BRCommonMetadataController::colorButton() const {
  KTZHost* host = fController ? fController->host() : nullptr;
  return host ? qobject_cast<ZarvoColorButton*>(host->colorButton()) : nullptr;
}

int BRCommonMetadataController::activate() {
  if (fActive || !fController) return 0;
  // Set before the connections are made, so a second call returns early and does not connect the
  // controls twice.
  fActive = true;
  if (ZarvoRatingWidget* rating = ratingWidget())
    fConnections << connect(rating, &ZarvoRatingWidget::ratingChanged, this,
                            &BRCommonMetadataController::onRatingWidgetChanged);
  if (ZarvoLikeDislikeWidget* like = likeDislikeWidget())
    fConnections << connect(like, &ZarvoLikeDislikeWidget::flagChanged, this,
                            &BRCommonMetadataController::onLikeDislikeWidgetChanged);
  if (ZarvoColorButton* color = colorButton())
    fConnections << connect(color, &QAbstractButton::pressed, this, &BRCommonMetadataController::onColorButtonPressed);
  tracePlaces();
  updateMetadata();
  return 0;
}

int BRCommonMetadataController::deactivate() {
  if (!fActive) return 0;
  fActive = false;
  // Only the connections to the host's widgets are cut. The queued connection made in the
  // constructor stays until destruction.
  for (const QMetaObject::Connection& connection : std::as_const(fConnections)) disconnect(connection);
  fConnections.clear();
  return 0;
}

void BRCommonMetadataController::tracePlaces() {
  if (fTraced || !HMUtils::startupTraceEnabled()) return;
  ZarvoRatingWidget* rating = ratingWidget();
  if (!rating) return;
  // Set only once a rating widget exists, so an activation without one leaves the tracing to a
  // later one. Deactivation does not clear it, which keeps a second event filter from being
  // installed.
  fTraced = true;
  rating->installEventFilter(new CommonRatingPlace(rating));
  HMPlaceTrace::watch(likeDislikeWidget(), QStringLiteral("metadata: common like"));
  HMPlaceTrace::watch(colorButton(), QStringLiteral("metadata: common color"));
}

void BRCommonMetadataController::selectionDidChange() {
  // Changes that arrive while inactive are dropped, because activate reads the selection afresh.
  if (fActive) updateMetadata();
}

QList<QVExploreKey> BRCommonMetadataController::getAllSelectedKeys() const {
  return fController ? fController->getSelectedKeysForView(false, true) : QList<QVExploreKey>();
}

QVExploreKey BRCommonMetadataController::getMostSelectedKey() const {
  BRGridController* grid = fController ? fController->gridController() : nullptr;
  return grid ? grid->mostSelectedKey() : QVExploreKey();
}

int BRCommonMetadataController::getMetadataForKey(const QVExploreKey& key, QVExploreMetadataProperties*& out) {
  if (!key.isValid()) return 0;
  int rc = 0;
  // out may be set even when rc reports a failure, so the caller releases a non-null record in
  // either case.
  out = BREditMetaDataMsg::itemRecordCopy(QVExploreService::sharedInstance(), key, &rc);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, "BRCommonMetadataController", __LINE__);
  return rc;
}

void BRCommonMetadataController::updateMetadata() {
  if (!fController) return;
  // The merged record of the selection keeps the first photo's marks; where the photos differ
  // the controls show the mixed state.
  QVExploreMetadataProperties* merged = fController->selectedMetaDataPropertiesCopy();
  const BRUndoCmdGetMetaData::MarksMixed mixed = fController->selectedMarksMixed();
  int rating = 0, flag = 0;
  QString label;
  if (merged) {
    // The lock's scope closes before the Release below, so the record is unlocked while this
    // reference still keeps it alive.
    QVExploreMetadataLocker lock(merged);
    // Two photos rated 3 and 5 give kMixed (-2), two rated 3 give 3, and a record without a rating
    // gives 0. With no merged record the initial 0, 0 and empty label are sent, which clears the
    // controls.
    rating = mixed.rating ? kMixed : (merged->hasRating() ? merged->rating() : 0);
    flag = mixed.flag ? kMixed : (merged->hasUserFlag() ? merged->userFlag() : 0);
    label = mixed.label ? tr("<Mixed>") : (merged->hasLabel() ? merged->label() : QString());
  }
  if (merged) merged->Release();
  emit updateMetadataGUISignal(rating, flag, label);
}

void BRCommonMetadataController::onUpdateMetadataGUI(int rating, int flag, const QString& label) {
  if (ZarvoRatingWidget* widget = ratingWidget()) {
    // Without the blocker, setting the value here could emit ratingChanged and save the shown
    // rating back to the selection as if the user had chosen it.
    const QSignalBlocker quiet(widget);
    if (rating == kMixed)
      widget->setMixed();
    else
      widget->setRating(rating);
  }
  if (ZarvoLikeDislikeWidget* widget = likeDislikeWidget()) {
    const QSignalBlocker quiet(widget);
    // Unlike the rating, a mixed flag has no display of its own: it looks the same as flag 0.
    widget->setFlag(flag == kMixed ? 0 : int(BRUtils::metadataUserFlagToWidgetFlag(flag)));
  }
  updateColorButton(label);
}

void BRCommonMetadataController::updateColorButton(const QString& label) {
  ZarvoColorButton* button = colorButton();
  if (!button) return;
  const QSignalBlocker quiet(button);
  // These three cases show no colour, but only the mixed one keeps its text. "None" gives an empty
  // text and an invalid QColor, while any other label passes through with its own colour.
  const bool none = label.isEmpty() || label == QLatin1String("None") || label == tr("<Mixed>");
  button->setColorLabel(none ? (label == tr("<Mixed>") ? label : QString()) : label);
  button->setColor(none ? QColor() : BRUtils::getMetadataColorFromLabel(label));
  button->update();
}

void BRCommonMetadataController::onRatingWidgetChanged(int rating) {
  const QList<QVExploreKey> keys = getAllSelectedKeys();
  // With nothing selected there is nothing to save, so the click is undone on the control. A
  // non-empty list also proves fController is set, since getAllSelectedKeys returns an empty one
  // without it.
  if (keys.isEmpty()) {
    updateMetadata();
    return;
  }
  // 0 means no edit was pushed: the widget already shows the clicked rating, so the stored values
  // are read again to put it back.
  if (fController->saveRating(keys, rating) == 0) updateMetadata();
}

void BRCommonMetadataController::onLikeDislikeWidgetChanged(int flag) {
  const QList<QVExploreKey> keys = getAllSelectedKeys();
  if (keys.isEmpty()) {
    updateMetadata();
    return;
  }
  // As with the rating, a result of 0 puts the control back to what the photos hold.
  if (fController->saveUserFlag(keys, BrowserItemUserFlag(flag)) == 0) updateMetadata();
}

void BRCommonMetadataController::onColorButtonPressed() {
  // The menu is built from the most selected photo's record alone, while the label picked in it
  // goes to the whole selection in onColorWidgetChanged.
  const QVExploreKey key = getMostSelectedKey();
  if (!key.isValid()) return;
  QVExploreMetadataProperties* record = nullptr;
  if (getMetadataForKey(key, record) != 0) {
    // A failed read may still have handed over a reference.
    if (record) record->Release();
    return;
  }
  QMenu* menu = QVWidgetsCreateStyledMenu(tr("Color"), nullptr);
  BRUtils::populateColorMenu(menu, this, SLOT(onColorWidgetChanged()), record, true, true);
  QVShortcutManager* shortcuts = QVShortcutManager::instance();
  if (shortcuts) shortcuts->registerMenu(menu);
  // Blocks in its own event loop until the menu closes. The shortcut registration therefore has to
  // span this call, and the record is held until it is over.
  menu->exec(QCursor::pos());
  if (shortcuts) shortcuts->unregisterMenu(menu);
  menu->deleteLater();
  if (record) record->Release();
}

void BRCommonMetadataController::onColorWidgetChanged() {
  // sender() is the chosen menu action, so this slot works only when called through a signal. A
  // direct call yields null and does nothing.
  auto* action = qobject_cast<QAction*>(sender());
  const QList<QVExploreKey> keys = getAllSelectedKeys();
  if (!action || keys.isEmpty() || !fController) return;
  const QString label = action->property(BRUtils::kLabelPropertyName).toString();
  // The label now applies to every selected photo, so the button can take it directly without
  // merging the selection again. When nothing was pushed it keeps its old look.
  if (fController->saveLabel(keys, label) != 0) updateColorButton(label);
}
