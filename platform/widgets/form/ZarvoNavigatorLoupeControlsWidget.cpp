// The widget set's body of the navigator pane.
#include "ZarvoNavigatorLoupeControlsWidget.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "QVCoreStackPath.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ZarvoHistoryView.h"
#include "ZarvoInfoNavigator.h"
#include "ZarvoSnapshotsView.h"

// Keeps five pages in one stack and shows one at a time. Each on...Selected slot hands ShowPage
// its page number and widget, so the number that currentPage reports and the visible page change
// together. The info page's signals and the clipping switch are passed on as the widget's own
// signals. The zoom buttons do nothing until init gives them a view controller, and the overview
// is also made there rather than here.
ZarvoNavigatorLoupeControlsWidget::ZarvoNavigatorLoupeControlsWidget(QWidget* parent)
    : QWidget(parent),
      fPages(new QStackedWidget(this)),
      fNavigator(new QWidget()),
      fHistogram(new QWidget()),
      fInfo(new ZarvoInfoNavigator()),
      fHistory(new ZarvoHistoryView()),
      fSnapshots(new ZarvoSnapshotsView()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The pages are made without a parent; addWidget gives them to the stack, which then owns them.
  // The first one added becomes the current page, which agrees with fPage starting at 1.
  for (QWidget* page : {fNavigator, fHistogram, static_cast<QWidget*>(fInfo), static_cast<QWidget*>(fHistory),
                        static_cast<QWidget*>(fSnapshots)})
    fPages->addWidget(page);
  layout->addWidget(fPages);
  // The navigator page: the overview of the photo (made by init), below it the zoom buttons and
  // the clipping switch.
  auto* page = new QVBoxLayout(fNavigator);
  page->setContentsMargins(0, 0, 0, 0);
  auto* tools = new QHBoxLayout();
  page->addLayout(tools);
  fZoomOut = new QToolButton(fNavigator);
  fZoomOut->setText(QStringLiteral("-"));
  fZoomIn = new QToolButton(fNavigator);
  fZoomIn->setText(QStringLiteral("+"));
  fClipping = new QToolButton(fNavigator);
  fClipping->setText(tr("Clipping"));
  fClipping->setCheckable(true);
  tools->addWidget(fZoomOut);
  tools->addWidget(fZoomIn);
  tools->addWidget(fClipping);
  // A signal connected to a signal: the switch's new state goes out unchanged as
  // enableClippingMask's argument.
  connect(fClipping, &QToolButton::toggled, this, &ZarvoNavigatorLoupeControlsWidget::enableClippingMask);
  connect(fInfo, &ZarvoInfoNavigator::displaySettingsExpandedChanged, this,
          &ZarvoNavigatorLoupeControlsWidget::displaySettingsExpandedChanged);
  connect(fInfo, &ZarvoInfoNavigator::displaySettingChosen, this,
          &ZarvoNavigatorLoupeControlsWidget::displaySettingChosen);
}

ZarvoNavigatorLoupeControlsWidget::~ZarvoNavigatorLoupeControlsWidget() = default;

// May be called again with other controllers. The overview is made at most once, while the zoom
// buttons are rewired on each call. Either controller may be null.
void ZarvoNavigatorLoupeControlsWidget::init(QVCoreViewController* viewController,
                                             QVCoreViewControllerNav* navigatorController) {
  fViewController = viewController;
  fNavigatorController = navigatorController;
  // The overview draws through the navigator's controller; a controller that has a view keeps it.
  if (navigatorController && !navigatorController->view() && !fOverview) {
    fOverview = new QVCoreView(fNavigator);
    fOverview->setObjectName(QStringLiteral("navigator_view"));
    fOverview->setMinimumHeight(kOverviewHeight);
    // Index 0 puts the overview above the row of buttons, and stretch 1 gives it the page's spare
    // height.
    if (auto* page = qobject_cast<QVBoxLayout*>(fNavigator->layout())) page->insertWidget(0, fOverview, 1);
    navigatorController->setView(fOverview);
  }
  // The buttons follow the controller given last.
  disconnect(fZoomIn, &QToolButton::clicked, nullptr, nullptr);
  // Without dropping the earlier connections, a second init would leave one click zooming twice,
  // or zooming the former controller as well.
  disconnect(fZoomOut, &QToolButton::clicked, nullptr, nullptr);
  if (viewController) {
    // The controller is also the connection's context object, so Qt drops the connection when the
    // controller is destroyed and the lambda can't run on a dead pointer.
    connect(fZoomIn, &QToolButton::clicked, viewController, [viewController] { viewController->zoomIn(true); });
    connect(fZoomOut, &QToolButton::clicked, viewController, [viewController] { viewController->zoomOut(true); });
  }
}

void ZarvoNavigatorLoupeControlsWidget::setZoomButtonsEnabled(bool enabled) {
  fZoomIn->setEnabled(enabled);
  fZoomOut->setEnabled(enabled);
}

// setZoomButtonsEnabled sets both buttons alike, so one answers for both. isEnabled is also false
// while a parent widget is disabled.
bool ZarvoNavigatorLoupeControlsWidget::zoomButtonsEnabled() const { return fZoomIn->isEnabled(); }

// The numbers are the tab modes of the pane's header, where 2 is not used; number and widget must
// be passed as a matching pair.
void ZarvoNavigatorLoupeControlsWidget::ShowPage(int mode, QWidget* page) {
  fPage = mode;
  fPages->setCurrentWidget(page);
}

void ZarvoNavigatorLoupeControlsWidget::onNavigatorSelected() { ShowPage(1, fNavigator); }
void ZarvoNavigatorLoupeControlsWidget::onHistogramSelected() { ShowPage(3, fHistogram); }
void ZarvoNavigatorLoupeControlsWidget::onInfoSelected() { ShowPage(4, fInfo); }
void ZarvoNavigatorLoupeControlsWidget::onHistorySelected() { ShowPage(5, fHistory); }
void ZarvoNavigatorLoupeControlsWidget::onSnapshotsSelected() { ShowPage(6, fSnapshots); }

// Only sends the request: the page stays as it is until onNavigatorSelected is called.
void ZarvoNavigatorLoupeControlsWidget::selectNavigator() { emit navigatorSelected(); }
