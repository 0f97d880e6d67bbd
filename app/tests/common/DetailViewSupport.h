// The single-photo view's tests' base: a shown view and its controller with a detail view
// controller over them, activated, beside a cleared document cache of a large limit.
#pragma once

#include "BRDetailViewCache.h"
#include "BRDetailViewController.h"
#include "BrowseFixtures.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVPreviewSvc.h"

namespace browsetest {

class DetailViewTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    BRDetailViewCache::sharedInstance()->setLimit(2048ll * 1048576);
    BRDetailViewCache::sharedInstance()->clear();
    view = new QVCoreView();
    view->resize(900, 600);
    view->show();
    viewController = new QVCoreViewController();
    viewController->setView(view);
    detail = new BRDetailViewController(nullptr, nullptr, view, viewController, nullptr);
    ASSERT_EQ(detail->activate(), 0);
  }
  void TearDown() override {
    // No decoder hook of a test outlives it (the hooks share their state with the workers).
    QVPreviewSvc::setDecoderHookForTesting(nullptr);
    delete detail;
    delete viewController;
    delete view;
    BRDetailViewCache::sharedInstance()->clear();
    ServicesTest::TearDown();
  }
  QVCoreView* view = nullptr;
  QVCoreViewController* viewController = nullptr;
  BRDetailViewController* detail = nullptr;
};

}  // namespace browsetest
