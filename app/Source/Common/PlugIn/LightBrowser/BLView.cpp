// The start page: construction with the edition's page and its wiring, the slots, the first
// show and every show.
#include "BLView.h"

#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>

#include "BLCtrlr.h"
#include "BLViewForm.h"
#include "HMHostConfig.h"
#include "HMUtils.h"
#include "QVTheme.h"
#include "ZarvoButton.h"

// Sets up the start page for one edition and forwards its buttons to the shared BLCtrlr. The
// constructor builds the form, picks the page index fPage, wires that page's buttons by object
// name and takes the other pages out of the stack; fPage then steers the width adjustment as well.
// Work that needs a laid-out or visible window waits for showEvent, which has a part for the first
// show and a part for each show.
BLView::BLView(QWidget* parent) : QWidget(parent), fForm(std::make_unique<BLViewForm>()) {
  fForm->setupUi(this);
  setAttribute(Qt::WA_DontCreateNativeAncestors);
  const QString sheet =
      QStringLiteral(".QWidget { background-color: %1; }").arg(QVTheme::toString(QVTheme::PANE_BACKGROUND_COLOR));
  // Has to follow setupUi, since it picks widgets by the endings of the names given there. The
  // leading dot in the sheet limits it to plain QWidget objects, so labels and buttons inside keep
  // their own look.
  for (QWidget* child : findChildren<QWidget*>())
    if (child->objectName().endsWith("OpenWidget") || child->objectName().endsWith("BatchWidget") ||
        child->objectName().endsWith("ButtonsWidget"))
      child->setStyleSheet(sheet);

  BLCtrlr* ctrl = controller();
  // The page of the first edition test that answers, in this order.
  const struct {
    bool matches;
    int page;
  } order[] = {{ctrl->isHDR(), 1},      {ctrl->isResize(), 3}, {ctrl->isEffects(), 2},
               {ctrl->isPortrait(), 0}, {ctrl->isStelvo(), 4}, {ctrl->isCorvane(), 5}};
  // The first true row wins: if both the HDR and effects tests held, page 1 would be taken. With
  // none true, fPage stays -1 and no button is wired.
  for (const auto& row : order)
    if (row.matches) {
      fPage = row.page;
      break;
    }
  HMHostConfig* config = HMHostConfig::sharedInstance();
  if (fPage >= 0) {
    const char* prefix = BLViewForm::kPrefixes[fPage];
    connect(button(prefix, "OpenPhotosButton"), &ZarvoButton::clicked, this, &BLView::openPhotos);
    // Used without a null test, so each page must keep a sample button of this name, even where it
    // is hidden.
    ZarvoButton* sample = button(prefix, "OpenSamplePhotoButton");
    if (config->mStoreBuild && fPage != 5)
      sample->hide();
    else
      connect(sample, &ZarvoButton::clicked, this, &BLView::openSamplePhoto);
    if (fPage == 1) connect(button(prefix, "BatchProcessButton"), &ZarvoButton::clicked, this, &BLView::runHdrBatch);
    if (fPage == 0)
      connect(button(prefix, "BatchProcessButton"), &ZarvoButton::clicked, this, &BLView::runPortraitBatch);
    if (fPage == 3 || fPage == 4 || fPage == 5) fForm->bottomWidget->hide();
  }
  for (int i = 0; i < 6; ++i) {
    if (i == fPage) continue;
    // Removing a page from the stack does not delete it. The view takes it as a hidden child, so
    // it is still freed with the view but no longer counts in the stack's size.
    fForm->stackedWidget->removeWidget(fForm->pages[i]);
    fForm->pages[i]->setParent(this);
    fForm->pages[i]->hide();
  }
  if (fPage >= 0) fForm->stackedWidget->setCurrentWidget(fForm->pages[fPage]);
  setAcceptDrops(true);
  if (config->supportsRecentFilmstrip()) initializeRecentFilmstrip();
  if (config->supportsStandaloneFilmstrip()) controller()->initializeEditFilmstrip();
}

BLCtrlr* BLView::controller() const { return BLCtrlr::sharedInstance(); }

ZarvoButton* BLView::button(const char* prefix, const char* name) const {
  return findChild<ZarvoButton*>(QString::fromLatin1(prefix) + QString::fromLatin1(name));
}

void BLView::openPhotos() { controller()->open(); }

void BLView::openSamplePhoto() { controller()->openSamplePhoto(); }

void BLView::runHdrBatch() {
  controller()->runHdrBatch();
  updateRecentThumbnails();
}

void BLView::runPortraitBatch() {
  controller()->runPortraitBatch();
  updateRecentThumbnails();
}

void BLView::equaliseWidths() {
  if (fPage != 0 && fPage != 1) return;
  const QString prefix = QString::fromLatin1(BLViewForm::kPrefixes[fPage]);
  for (const char* kind : {"Widget", "ButtonsWidget"}) {
    QWidget* open = findChild<QWidget*>(prefix + "Open" + kind);
    QWidget* batch = findChild<QWidget*>(prefix + "Batch" + kind);
    if (!open || !batch) continue;
    // Only the minimum is raised, so both can still grow: widths of 300 and 340 give each a
    // minimum of 340.
    const int width = qMax(open->width(), batch->width());
    open->setMinimumWidth(width);
    batch->setMinimumWidth(width);
  }
}

void BLView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (fFirstShow) {
    fFirstShow = false;
    if (QWidget* window = HMUtils::mainHostWindow()) window->setAcceptDrops(false);
    // Runs here and not in the constructor because the widgets have no laid-out widths before the
    // page is shown.
    equaliseWidths();
    // Test tooling (only with the start-up trace): which edition page the user sees.
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("light browser: page %1 shown")
              .arg(fPage >= 0 ? fForm->pages[fPage]->objectName() : QStringLiteral("none")));
  }
  QString name;
  QWidget* window = HMUtils::mainHostWindow();
  // Asked again on each show; a failed lookup leaves the earlier name in place.
  if (window && HMUtils::GetWidgetColorProfileName(window, name) == 0)
    controller()->displayProfileName = name;
  if (fRecentFilmstrip) {
    updateRecentWidget();
    QTimer::singleShot(kRecentShowRefreshMs, this, [this] { updateRecentThumbnails(); });
  }
}
