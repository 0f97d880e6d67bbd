// The second display's window: its form (options bar, the grid, detail and compare pages with
// their footers), the shared view-mode and preview-quality controls moving between the footers,
// the preview quality, the window settings, closing and the context menu request.
#include "BRSecondaryWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "BRBrowseOptionsBar.h"
#include "BRGridView.h"
#include "BRSecondaryWindowController.h"
#include "HMSettings.h"
#include "QVCoreView.h"
#include "QVTheme.h"
#include "ZarvoButton.h"
#include "ZarvoCheckBox.h"
#include "ZarvoColorButton.h"
#include "ZarvoComboBox.h"
#include "ZarvoLabel.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoMainWindow.h"
#include "ZarvoRatingWidget.h"
#include "ZarvoSmallBigSliderWidget.h"
#include "ZarvoStackedWidget.h"
#include "ZarvoViewModeWidget.h"

namespace {

// Builds a dialog with three stacked pages and one set of view-mode and preview controls that
// moves between the page footers. A view-mode click goes to onViewModeChanged(), which switches
// the page; the page change moves the controls, and only then is the controller told. Preview
// quality runs both ways between combo box and controller, with signals blocked so that one change
// is not reported twice. Geometry and state are restored at the first show and saved on moves and
// resizes. Closing hides the window and keeps the object.
QHBoxLayout* SecondaryFooterLayout(QWidget* footer, const char* name) {
  auto* layout = new QHBoxLayout(footer);
  layout->setObjectName(QString::fromLatin1(name));
  layout->setSpacing(50);
  layout->setContentsMargins(50, 2, 50, 2);
  return layout;
}

QSpacerItem* SecondaryExpandingSpacer() { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

// A page's rating, like and colour controls.
QWidget* SecondaryRatingsControls(QWidget* parent, const char* name, const char* layoutName, ZarvoRatingWidget*& rating,
                                  ZarvoLikeDislikeWidget*& like, ZarvoColorButton*& color, const char* prefix) {
  auto* controls = new QWidget(parent);
  controls->setObjectName(QString::fromLatin1(name));
  auto* layout = new QHBoxLayout(controls);
  layout->setObjectName(QString::fromLatin1(layoutName));
  layout->setSpacing(2);
  layout->setContentsMargins(0, 0, 0, 0);
  rating = new ZarvoRatingWidget(controls);
  // The prefix keeps the two pages' object names apart: "DetailView" gives
  // mDetailViewRatingsWidget, "CompareView" gives mCompareViewRatingsWidget.
  rating->setObjectName(QStringLiteral("m%1RatingsWidget").arg(QString::fromLatin1(prefix)));
  like = new ZarvoLikeDislikeWidget(controls);
  like->setObjectName(QStringLiteral("m%1LikeDislikeWidget").arg(QString::fromLatin1(prefix)));
  color = new ZarvoColorButton(controls);
  color->setObjectName(QStringLiteral("m%1ColorButton").arg(QString::fromLatin1(prefix)));
  color->setMaximumSize(16, 16);
  layout->addWidget(rating);
  layout->addWidget(like);
  layout->addWidget(color);
  return controls;
}

}  // namespace

// The lines after setupUi() need the widgets it makes. The parent may be null or of another type;
// the cast then leaves mMainWindow empty, which the event filter calls check for.
BRSecondaryWindow::BRSecondaryWindow(QWidget* parent) : QDialog(parent) {
  mMainWindow = qobject_cast<ZarvoMainWindow*>(parent);
  setupUi();
  // Changing window flags hides a visible window, so this is done before the first show. With
  // CustomizeWindowHint the title bar gets just the parts named.
  setWindowFlags(windowFlags() | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  setStyleSheet(QStringLiteral("BRSecondaryWindow { background-color: %1; }")
                    .arg(QVTheme::toString(QVTheme::PANE_BACKGROUND_COLOR)));
  connect(mStackedWidget, &QStackedWidget::currentChanged, this, &BRSecondaryWindow::onStackedWidgetCurrentChanged);
  mSharedViewModeWidget->setViewModeVisible(ZarvoViewModeWidget::FilmstripMode, false);
  mSharedViewModeWidget->setViewModeVisible(ZarvoViewModeWidget::MapMode, false);
  connect(mSharedViewModeWidget, &ZarvoViewModeWidget::viewModeButtonClicked, this,
          &BRSecondaryWindow::onViewModeChanged);
  mSharedViewModeWidget->setViewMode(ZarvoViewModeWidget::GridMode, false);
  // Both items go in before the connection: adding the first item to an empty combo box moves its
  // index from -1 to 0, which would otherwise be reported as a choice of mode 1.
  mSharedPreviewModeComboBox->addItem(tr("Fast"), 1);
  mSharedPreviewModeComboBox->addItem(tr("Accurate"), 2);
  connect(mSharedPreviewModeComboBox, &QComboBox::currentIndexChanged, this,
          &BRSecondaryWindow::onPreviewModeIndexChanged);
  setPreviewQuality(HMSettings::sharedInstance()->browsePreviewMode());
  if (mMainWindow) mMainWindow->installEventFilter(this);
  installEventFilter(this);
  setupShortcutOverrides();
  // Leaves right clicks on the viewer to its parents, so that they can reach this window's
  // contextMenuEvent() and its bounds check.
  mDetailView->setContextMenuPolicy(Qt::NoContextMenu);
}

BRSecondaryWindow::~BRSecondaryWindow() {
  if (mMainWindow) mMainWindow->removeEventFilter(this);
  removeEventFilter(this);
  mShortcutMap.clear();
}

// Runs before the constructor connects any slot, so filling the stack moves no controls; the
// shared ones are built straight into the grid footer. Stretch factors go by item index: adding or
// removing a layout item means adjusting the setStretch() calls.
void BRSecondaryWindow::setupUi() {
  setObjectName(QStringLiteral("BRSecondaryWindow"));
  resize(kMinimumWidth, kMinimumHeight);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  setWindowTitle(tr("Dialog"));
  auto* root = new QVBoxLayout(this);
  root->setObjectName(QStringLiteral("verticalLayout_5"));
  root->setSpacing(2);
  root->setContentsMargins(0, 0, 0, 0);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("mTopWidget"));
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setObjectName(QStringLiteral("verticalLayout_2"));
  topLayout->setSpacing(2);
  topLayout->setContentsMargins(0, 2, 0, 0);
  mOptionsBar = new BRBrowseOptionsBar(top);
  mOptionsBar->setObjectName(QStringLiteral("mOptionsBar"));
  topLayout->addWidget(mOptionsBar);
  root->addWidget(top);
  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("mBottomWidget"));
  auto* bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setObjectName(QStringLiteral("verticalLayout_4"));
  bottomLayout->setSpacing(0);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  mStackedWidget = new ZarvoStackedWidget(bottom);
  mStackedWidget->setObjectName(QStringLiteral("mStackedWidget"));
  bottomLayout->addWidget(mStackedWidget);
  root->addWidget(bottom);
  root->setStretch(1, 100);

  // The grid page.
  auto* gridPage = new QWidget();
  gridPage->setObjectName(QStringLiteral("mGridViewPage"));
  auto* gridLayout = new QVBoxLayout(gridPage);
  gridLayout->setObjectName(QStringLiteral("mGridViewPageLayout"));
  gridLayout->setSpacing(2);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  mGridView = new BRGridView(gridPage);
  mGridView->setObjectName(QStringLiteral("mGridView"));
  mGridView->setFrameShape(QFrame::NoFrame);
  mGridView->setFrameShadow(QFrame::Plain);
  mGridView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mGridView->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  gridLayout->addWidget(mGridView);
  mGridViewFooterWidget = new QWidget(gridPage);
  mGridViewFooterWidget->setObjectName(QStringLiteral("mGridViewFooterWidget"));
  mGridViewFooterLayout = SecondaryFooterLayout(mGridViewFooterWidget, "mGridViewFooterLayout");
  mSharedViewModeWidget = new ZarvoViewModeWidget(mGridViewFooterWidget);
  mSharedViewModeWidget->setObjectName(QStringLiteral("mSharedViewModeWidget"));
  mGridViewZoomSlider = new ZarvoSmallBigSliderWidget(mGridViewFooterWidget);
  mGridViewZoomSlider->setObjectName(QStringLiteral("mGridViewZoomSlider"));
  mGridViewZoomSlider->setMinimumWidth(160);
  mGridViewZoomSlider->setRange(3, 12);
  mGridViewZoomSlider->setPageStep(4);
  mGridViewZoomSlider->setValue(3);
  mGridViewZoomSlider->setInvertedAppearance(true);
  mGridViewZoomSlider->setToolTip(tr("Change the size of the thumbnails"));
  mSharedPreviewModeWidget = new QWidget(mGridViewFooterWidget);
  mSharedPreviewModeWidget->setObjectName(QStringLiteral("mSharedPreviewModeWidget"));
  auto* previewLayout = new QHBoxLayout(mSharedPreviewModeWidget);
  previewLayout->setObjectName(QStringLiteral("horizontalLayout_14"));
  previewLayout->setSpacing(2);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  const QString previewTip =
      tr("Accurate processes the Raw data to create the preview, Fast uses the camera-embedded JPG");
  mSharedPreviewModeLabel = new ZarvoLabel(mSharedPreviewModeWidget);
  mSharedPreviewModeLabel->setObjectName(QStringLiteral("mSharedPreviewModeLabel"));
  mSharedPreviewModeLabel->setMinimumHeight(22);
  mSharedPreviewModeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  mSharedPreviewModeLabel->setText(tr("RAW Previews"));
  mSharedPreviewModeLabel->setToolTip(previewTip);
  mSharedPreviewModeComboBox = new ZarvoComboBox(mSharedPreviewModeWidget);
  mSharedPreviewModeComboBox->setObjectName(QStringLiteral("mSharedPreviewModeComboBox"));
  mSharedPreviewModeComboBox->setMinimumSize(100, 22);
  mSharedPreviewModeComboBox->setToolTip(previewTip);
  previewLayout->addWidget(mSharedPreviewModeLabel);
  previewLayout->addWidget(mSharedPreviewModeComboBox);
  mGridViewFooterLayout->addWidget(mSharedViewModeWidget);
  mGridViewFooterLayout->addWidget(mGridViewZoomSlider);
  mGridViewFooterLayout->addItem(SecondaryExpandingSpacer());
  // Index 2 is the spacer, after the view-mode widget and the slider; it pushes the preview
  // controls to the far edge. A stretch stays with its item, so it still holds when the view-mode
  // widget leaves and the spacer moves to index 1.
  mGridViewFooterLayout->setStretch(2, 100);
  mGridViewFooterLayout->addWidget(mSharedPreviewModeWidget);
  gridLayout->addWidget(mGridViewFooterWidget);
  // The page was made without a parent; the stack takes ownership. Pages are chosen by index, so
  // they must be added in the order that kGridPage, kDetailPage and kComparePage number them.
  mStackedWidget->addWidget(gridPage);

  // The detail page.
  auto* detailPage = new QWidget();
  detailPage->setObjectName(QStringLiteral("mDetailViewPage"));
  auto* detailLayout = new QVBoxLayout(detailPage);
  detailLayout->setObjectName(QStringLiteral("mDetailViewPageLayout"));
  detailLayout->setSpacing(2);
  detailLayout->setContentsMargins(0, 0, 0, 0);
  auto* previewPage = new QWidget(detailPage);
  previewPage->setObjectName(QStringLiteral("mDetailViewPreviewPage"));
  auto* previewPageLayout = new QHBoxLayout(previewPage);
  previewPageLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
  mDetailView = new QVCoreView(previewPage);
  mDetailView->setObjectName(QStringLiteral("mDetailView_2"));
  previewPageLayout->addWidget(mDetailView);
  detailLayout->addWidget(previewPage);
  mDetailViewFooterWidget = new QWidget(detailPage);
  mDetailViewFooterWidget->setObjectName(QStringLiteral("mDetailViewFooterWidget"));
  mDetailViewFooterLayout = SecondaryFooterLayout(mDetailViewFooterWidget, "mDetailViewFooterLayout");
  mDetailViewZoomSlider = new ZarvoSmallBigSliderWidget(mDetailViewFooterWidget);
  mDetailViewZoomSlider->setObjectName(QStringLiteral("mDetailViewZoomSlider"));
  mDetailViewZoomSlider->setMinimumWidth(160);
  mDetailViewZoomSlider->setMaximum(400);
  mDetailViewZoomSlider->setSingleStep(10);
  mDetailViewZoomSlider->setPageStep(25);
  mDetailViewZoomSlider->setToolTip(tr("Set the preview magnification"));
  mDetailViewFooterLayout->addWidget(mDetailViewZoomSlider);
  mDetailViewFooterLayout->addItem(SecondaryExpandingSpacer());
  mDetailViewFooterLayout->addWidget(SecondaryRatingsControls(mDetailViewFooterWidget, "mDetailViewRatingsControlsWidget",
                                                              "horizontalLayout", mDetailViewRatingsWidget,
                                                              mDetailViewLikeDislikeWidget, mDetailViewColorButton,
                                                              "DetailView"));
  mDetailViewFooterLayout->addItem(SecondaryExpandingSpacer());
  // Counted without the shared controls, which are not in this footer yet: 0 slider, 1 spacer, 2
  // ratings, 3 spacer. When the view-mode widget is later inserted at 0, the spacers become 2 and
  // 4 and keep their equal stretch.
  mDetailViewFooterLayout->setStretch(1, 100);
  mDetailViewFooterLayout->setStretch(3, 100);
  detailLayout->addWidget(mDetailViewFooterWidget);
  detailLayout->setStretch(0, 100);
  mStackedWidget->addWidget(detailPage);

  // The compare page.
  auto* comparePage = new QWidget();
  comparePage->setObjectName(QStringLiteral("mCompareViewPage"));
  auto* compareLayout = new QVBoxLayout(comparePage);
  compareLayout->setObjectName(QStringLiteral("mCompareViewPageLayout"));
  compareLayout->setSpacing(2);
  compareLayout->setContentsMargins(0, 0, 0, 0);
  mCompareView = new QVCoreView(comparePage);
  mCompareView->setObjectName(QStringLiteral("mCompareView"));
  compareLayout->addWidget(mCompareView);
  mCompareViewFooterWidget = new QWidget(comparePage);
  mCompareViewFooterWidget->setObjectName(QStringLiteral("mCompareViewFooterWidget"));
  mCompareViewFooterLayout = SecondaryFooterLayout(mCompareViewFooterWidget, "mCompareViewFooterLayout");
  mCompareViewZoomSlider = new ZarvoSmallBigSliderWidget(mCompareViewFooterWidget);
  mCompareViewZoomSlider->setObjectName(QStringLiteral("mCompareViewZoomSlider"));
  mCompareViewZoomSlider->setMinimumWidth(160);
  mCompareViewZoomSlider->setSingleStep(10);
  mCompareViewZoomSlider->setPageStep(20);
  mCompareViewZoomSlider->setToolTip(tr("Set the compare magnification"));
  mCompareViewFooterLayout->addWidget(mCompareViewZoomSlider);
  mCompareViewFooterLayout->addItem(SecondaryExpandingSpacer());
  mCompareViewFooterLayout->addWidget(SecondaryRatingsControls(
      mCompareViewFooterWidget, "mCompareViewRatingsControlsWidget", "horizontalLayout_3", mCompareViewRatingsWidget,
      mCompareViewLikeDislikeWidget, mCompareViewColorButton, "CompareView"));
  mCompareViewFooterLayout->addItem(SecondaryExpandingSpacer());
  auto* options = new QWidget(mCompareViewFooterWidget);
  options->setObjectName(QStringLiteral("mCompareViewOptionsWidget"));
  auto* optionsLayout = new QHBoxLayout(options);
  optionsLayout->setObjectName(QStringLiteral("mCompareViewOptionsLayout"));
  optionsLayout->setSpacing(4);
  optionsLayout->setContentsMargins(0, 0, 0, 0);
  mCompareViewLockPanAndZoomCheckBox = new ZarvoCheckBox(options);
  mCompareViewLockPanAndZoomCheckBox->setObjectName(QStringLiteral("mCompareViewLockPanAndZoomCheckBox"));
  mCompareViewLockPanAndZoomCheckBox->setMinimumHeight(22);
  // A single & in a button's text marks a shortcut key, so && is needed to show one ampersand.
  // Tool tips have no such marks, hence the plain & in the tip below.
  mCompareViewLockPanAndZoomCheckBox->setText(tr("Lock Pan && Zoom"));
  mCompareViewMatchAllButton = new ZarvoButton(options);
  mCompareViewMatchAllButton->setObjectName(QStringLiteral("mCompareViewMatchAllButton"));
  mCompareViewMatchAllButton->setMinimumHeight(20);
  mCompareViewMatchAllButton->setText(tr("Match All"));
  mCompareViewMatchAllButton->setToolTip(tr("Match all images to the Pan & Zoom setting of the super-selected item."));
  optionsLayout->addWidget(mCompareViewLockPanAndZoomCheckBox);
  optionsLayout->addWidget(mCompareViewMatchAllButton);
  mCompareViewFooterLayout->addWidget(options);
  mCompareViewFooterLayout->setStretch(1, 100);
  mCompareViewFooterLayout->setStretch(3, 100);
  compareLayout->addWidget(mCompareViewFooterWidget);
  compareLayout->setStretch(0, 100);
  mStackedWidget->addWidget(comparePage);
  mStackedWidget->setCurrentIndex(kGridPage);
}

ZarvoMainWindow* BRSecondaryWindow::mainWindow() const { return mMainWindow.data(); }

// ---- pages ----

QWidget* BRSecondaryWindow::view() const {
  // Gives the viewer inside the page, not the page with its footer; contextMenuEvent() relies on
  // this. Null when the stack has no current page (index -1).
  switch (mStackedWidget->currentIndex()) {
    case kGridPage:
      return mGridView;
    case kDetailPage:
      return mDetailView;
    case kComparePage:
      return mCompareView;
    default:
      return nullptr;
  }
}

bool BRSecondaryWindow::isGridView() const { return mStackedWidget->currentIndex() == kGridPage; }
bool BRSecondaryWindow::isDetailView() const { return mStackedWidget->currentIndex() == kDetailPage; }
bool BRSecondaryWindow::isCompareView() const { return mStackedWidget->currentIndex() == kComparePage; }

void BRSecondaryWindow::setViewModeButtonVisibility(const QList<int>& modes) {
  // Modes 0 to CompareMode are hidden first, so the list is the full set and not an addition:
  // {GridMode} leaves one of these buttons, an empty list none.
  for (int mode = 0; mode <= ZarvoViewModeWidget::CompareMode; ++mode) mSharedViewModeWidget->setViewModeVisible(mode, false);
  for (int mode : modes) mSharedViewModeWidget->setViewModeVisible(mode, true);
}

// Adding a widget to another layout takes it out of the old footer and makes the new footer its
// parent, so one copy of each control serves the pages. The view-mode widget goes first in the
// row, the preview controls last. The footer is hidden meanwhile, so the half-changed row does not
// show.
void BRSecondaryWindow::moveSharedControls(QWidget* footer, QHBoxLayout* layout, bool withPreviewMode) {
  footer->hide();
  layout->insertWidget(0, mSharedViewModeWidget);
  if (withPreviewMode) layout->addWidget(mSharedPreviewModeWidget);
  footer->show();
}

// The compare page does not take the preview controls: they stay in the footer they were last in,
// out of sight with its page, until the grid or detail page is shown again.
void BRSecondaryWindow::onStackedWidgetCurrentChanged(int index) {
  if (index == kGridPage)
    moveSharedControls(mGridViewFooterWidget, mGridViewFooterLayout, true);
  else if (index == kDetailPage)
    moveSharedControls(mDetailViewFooterWidget, mDetailViewFooterLayout, true);
  else if (index == kComparePage)
    moveSharedControls(mCompareViewFooterWidget, mCompareViewFooterLayout, false);
}

// When the page differs, setCurrentIndex() runs onStackedWidgetCurrentChanged() at once, so by the
// time the controller hears of the mode the controls have moved and view() gives the new page's
// widget. A mode with no page here leaves the page as it is.
void BRSecondaryWindow::onViewModeChanged(int mode) {
  if (mode == ZarvoViewModeWidget::GridMode)
    mStackedWidget->setCurrentIndex(kGridPage);
  else if (mode == ZarvoViewModeWidget::DetailMode)
    mStackedWidget->setCurrentIndex(kDetailPage);
  else if (mode == ZarvoViewModeWidget::CompareMode)
    mStackedWidget->setCurrentIndex(kComparePage);
  {
    const QSignalBlocker blocker(mSharedViewModeWidget);
    mSharedViewModeWidget->setViewMode(mode, false);
  }
  if (mController) mController->onViewModeChanged(mode);
}

// ---- preview quality ----

int BRSecondaryWindow::previewModeForIndex(int index) {
  // Index 0 is mode 1 and index 1 is mode 2, in the order the items were added; another index,
  // such as -1 for no choice, gives 0.
  static const QHash<int, int> modes = {{0, 1}, {1, 2}};
  return modes.value(index, 0);
}

int BRSecondaryWindow::indexForPreviewMode(int mode) {
  // The reverse table, except that an unknown mode falls on index 0: mode 0 shows as the first
  // item, which reads back as mode 1.
  static const QHash<int, int> indexes = {{1, 0}, {2, 1}};
  return indexes.value(mode, 0);
}

// Takes a mode that comes from outside the combo box. The controller gets it as given, with false;
// blocking the combo box keeps onPreviewModeIndexChanged() from reporting it again with true.
void BRSecondaryWindow::setPreviewQuality(int mode) {
  if (mController) mController->onPreviewModeChanged(mode, false);
  const QSignalBlocker blocker(mSharedPreviewModeComboBox);
  mSharedPreviewModeComboBox->setCurrentIndex(indexForPreviewMode(mode));
}

void BRSecondaryWindow::updatePreviewModeComboBox() { setPreviewQuality(HMSettings::sharedInstance()->browsePreviewMode()); }

// The slot is called directly while the signal is blocked, so the controller hears once, even when
// the index is already set and the combo box would emit nothing.
void BRSecondaryWindow::setPreviewModeComboBoxIndexAndBlockSignals(int index) {
  {
    const QSignalBlocker blocker(mSharedPreviewModeComboBox);
    mSharedPreviewModeComboBox->setCurrentIndex(index);
  }
  onPreviewModeIndexChanged(index);
}

void BRSecondaryWindow::onPreviewModeIndexChanged(int index) {
  if (mController) mController->onPreviewModeChanged(previewModeForIndex(index), true);
}

// ---- window settings ----

void BRSecondaryWindow::restoreWindowSettings() {
  // restoreGeometry() and setWindowState() can bring move and resize events, and those save.
  // Without this flag, a resize during the restore could store the plain state over a saved
  // maximised one before it is read below.
  mSettingsReady = false;
  HMSettings* settings = HMSettings::sharedInstance();
  const QByteArray geometry = settings->secondaryDisplayWindowGeometry();
  if (!geometry.isEmpty()) restoreGeometry(geometry);
  setWindowState(settings->secondaryDisplayWindowState());
  mSettingsReady = true;
}

void BRSecondaryWindow::saveWindowSettings() {
  if (!mSettingsReady) return;
  HMSettings* settings = HMSettings::sharedInstance();
  // Minimised is masked out so that the window does not come back minimised: maximised plus
  // minimised is stored as maximised, minimised alone as no state.
  const Qt::WindowStates state = windowState() & ~Qt::WindowMinimized;
  // Only a normal window's frame is kept: a maximised one comes back to it when restored.
  if (state == Qt::WindowNoState) settings->setSecondaryDisplayWindowGeometry(saveGeometry());
  settings->setSecondaryDisplayWindowState(state);
}

void BRSecondaryWindow::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  saveWindowSettings();
}

void BRSecondaryWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  saveWindowSettings();
}

void BRSecondaryWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The saved settings are applied once; later shows keep the window as it is. The flag is cleared
  // first, so a show event nested in the restore cannot repeat it. The controller's setup follows
  // the restore and so finds the restored window.
  if (mFirstShow) {
    mFirstShow = false;
    restoreWindowSettings();
    saveWindowSettings();
    if (mController) mController->setupUI();
  }
  // Paired with hideEvent(), which unregisters them. Qt can also send show and hide events when a
  // window is minimised and brought back, so the pair runs more often than show() and hide() are
  // called.
  registerShortcuts();
}

void BRSecondaryWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  unregisterShortcuts();
}

// QDialog's handler rejects a visible dialog, which hides it; ignoring the event afterwards stops
// Qt from finishing the close, so the object stays for the next show. The visible setting is
// cleared here and not in hideEvent(), so a hide event alone does not change it.
void BRSecondaryWindow::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  event->ignore();
  if (mController) mController->hide();
  HMSettings::sharedInstance()->setSecondaryDisplayVisible(false);
}

void BRSecondaryWindow::contextMenuEvent(QContextMenuEvent* event) {
  QDialog::contextMenuEvent(event);
  // The menu is for the grid or viewer area alone. With a view 600 high, a click that maps to y =
  // 620 is below it, in the footer, and is dropped; one on the options bar maps to a negative y.
  QWidget* shown = view();
  if (!shown) return;
  const QPoint local = shown->mapFromGlobal(event->globalPos());
  if (!shown->rect().contains(local)) return;
  if (mController) mController->onShowContextMenu(event->globalPos());
}
