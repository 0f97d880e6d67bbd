// The browse tests' host with the main window's strip: a kit strip with its default controller and
// the application object over it, a started browse over that host, and the tests' settings.
#pragma once

#include "BrowseFixtures.h"
#include "HMFilmstrip.h"
#include "HMSettings.h"
#include "KTZHostTestBase.h"
#include "SettingsTestSupport.h"
#include "ZarvoFilmstrip.h"
#include "ZarvoFilmstripController.h"

namespace viewswitchtest {

// The footer's host with the main window's strip: a kit strip with its default controller, the
// application object over it, and the host views asked for.
class StripHost : public browsetest::FooterHost {
 public:
  StripHost() {
    EXPECT_EQ(fStrip.initDefaultController(), 0);
    fStripObject = new HMFilmstrip(&fStrip);
    fStrip.widget()->resize(1200, 140);
    fStrip.widget()->show();
  }
  ~StripHost() override {
    fStripObject->setLeader(nullptr);
    fStripObject->Release();
  }
  KTZFilmstrip* filmstrip() override { return fStripObject; }
  void setViewByIndex(KTZViewIndex index, bool) override { views.append(int(index)); }
  ZarvoFilmstripController* strip() const { return fStrip.controller(); }
  HMFilmstrip* stripObject() const { return fStripObject; }

  QList<int> views;

 private:
  ZarvoFilmstrip fStrip;
  HMFilmstrip* fStripObject = nullptr;
};

class StripBrowse : public browsetest::HostHolder<StripHost>, public browsetest::StartedBrowse {
 public:
  StripBrowse() : StartedBrowse(&host) {}
};

// The catalogue and previews of the browse fixtures, a folder sorted by name, and the first double
// click's question answered (zoom).
class StripTest : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    ServicesTest::SetUp();
    HMSettings::sharedInstance()->setBrowseSortType(4);
    HMSettings::sharedInstance()->setBrowseSortAscending(true);
    HMSettings::sharedInstance()->setDoubleClickToZoom(true);
    HMSettings::sharedInstance()->setDidShowDblClkDlg(true);
  }
};

}  // namespace viewswitchtest
