// The window's navigator pane: its controller made over the navigator pane column, and the
// info tab's user-metadata widgets the host hands out.
#include "HMMainWindow.h"
#include "HMNavigatorCtrlr.h"
#include "QVLog.h"
#include "ZarvoColorButton.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoRatingWidget.h"
#include "ui_HMMainWindow.h"

int HMMainWindow::initializeNavigator() {
  mNavigatorCtrlr = std::make_unique<HMNavigatorCtrlr>();
  const int code = mNavigatorCtrlr->initialize(ui->mNavigatorPanes, coreViewController(), coreViewControllerNav());
  if (code != 0 && code != 1007) QVLogEvent(code, __FILE__, __LINE__);
  return code;
}

KTZNavigatorCtrlr* HMMainWindow::navigatorCtrlr() { return mNavigatorCtrlr.get(); }

QWidget* HMMainWindow::ratingWidget() const { return mNavigatorCtrlr ? mNavigatorCtrlr->ratingWidget() : nullptr; }

QWidget* HMMainWindow::likeDislikeWidget() const {
  return mNavigatorCtrlr ? mNavigatorCtrlr->likeDislikeWidget() : nullptr;
}

QWidget* HMMainWindow::colorButton() const { return mNavigatorCtrlr ? mNavigatorCtrlr->colorButton() : nullptr; }
