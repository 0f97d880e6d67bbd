// The open photo's picture in the filmstrip's cell: made only while the strip is expanded or the
// second display shown and once the photo was changed in this visit, again 1 s after the strip
// expands and 0.1 s after the second display shows, and taken away when the photo is left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <functional>
#include <utility>

#include "EditModuleSupport.h"
#include "KTZHost.h"
#include "PCConfig.h"
#include "PCController.h"
#include "PCPlugin.h"

namespace {

using editmoduletest::ModuleTest;

// A strip that records the pictures its cells are given (a null one clears) and when.
class PictureStrip : public KTZFilmstrip {
 public:
  PictureStrip() { clock.start(); }
  void setCellStyle(const ZarvoBrowserTheme*) override {}
  const ZarvoBrowserTheme* getCellStyle() const override { return nullptr; }
  void setExpanded(bool on) override { expanded = on; }
  bool isExpanded() const override { return expanded; }
  void horizontallyCenterSelection() override {}
  void setDisplayProfile(const QString&) override {}
  void setPhotoThumbnail(const QVExploreKey& key, const QImage& picture) override {
    pictures.append({key, picture, clock.elapsed()});
  }
  void clearPhotoThumbnail(const QVExploreKey& key) override { setPhotoThumbnail(key, QImage()); }
  void setExpandedStateChangedCB(std::function<void(bool)> callback) override { expandedCB = std::move(callback); }
  struct Given {
    QVExploreKey key;
    QImage picture;
    qint64 at;
  };
  QList<Given> pictures;
  bool expanded = true;
  std::function<void(bool)> expandedCB;
  QElapsedTimer clock;
};

class FilmstripPicture : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    if (HasFatalFailure()) return;
    host->strip = &strip;
  }
  void TearDown() override {
    PCConfig::sFilmstripThumbnail = true;
    ModuleTest::TearDown();
  }
  // Opens a photo in the module.
  QVExploreKey Open(const char* name) {
    const QVExploreKey key = Photo(QString::fromLatin1(name), 64, 48);
    AddPhoto(run, key, false);
    EXPECT_EQ(module->activate(run), 0);
    EXPECT_TRUE(WaitForLoads());
    return key;
  }
  // Runs the main loop until the strip holds count pictures or ms have passed.
  bool WaitForPictures(int count, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (strip.pictures.size() < count && timer.elapsed() < ms)
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    return strip.pictures.size() >= count;
  }
  PictureStrip strip;
  KTZRunInfo run;
};

}  // namespace

// When a picture is made: an expanded strip or a shown second display, a photo changed in this
// visit, the edition's switch on, the open photo's key only.
TEST_F(FilmstripPicture, OnlyAChangedPhotoOnAShownStripOrSecondDisplayGetsAPicture) {
  const QVExploreKey key = Open("cell.jpg");
  ASSERT_NE(module->docCtrlr(), nullptr);
  strip.pictures.clear();
  module->setupFilmstripThumbnail(key);
  EXPECT_TRUE(strip.pictures.isEmpty()) << "unchanged: the catalogue's picture stays";
  module->rotate90CW();
  const struct {
    const char* what;
    bool expanded, secondary, switchOn;
    bool otherKey;
    bool made;
  } rows[] = {
      {"expanded strip", true, false, true, false, true},
      {"collapsed strip, second display shown", false, true, true, false, true},
      {"collapsed strip, no second display", false, false, true, false, false},
      {"the edition's switch off", true, false, false, false, false},
      {"another photo's key", true, false, true, true, false},
  };
  for (const auto& r : rows) {
    strip.pictures.clear();
    strip.expanded = r.expanded;
    host->secondaryVisible = r.secondary;
    PCConfig::sFilmstripThumbnail = r.switchOn;
    const QVExploreKey asked = r.otherKey ? Photo(QStringLiteral("other.jpg")) : key;
    EXPECT_EQ(module->setupFilmstripThumbnail(asked), 0) << r.what;
    ASSERT_EQ(strip.pictures.size(), r.made ? 1 : 0) << r.what;
    if (!r.made) continue;
    const PictureStrip::Given& given = strip.pictures.front();
    EXPECT_EQ(given.key, key) << r.what;
    // The turned photo: taller than wide, within the preview's side.
    EXPECT_EQ(given.picture.size(), QSize(48, 64)) << r.what;
  }
  module->deactivate(run, kKTZExitModeCancel);
}

// The strip expanded makes the picture again after 1 s (a collapse makes none); the second display
// shown after 0.1 s. Leaving the photo gives its cell the catalogue's picture back.
TEST_F(FilmstripPicture, ExpandingTheStripOrShowingTheSecondDisplayMakesThePictureAgain) {
  const QVExploreKey key = Open("timers.jpg");
  module->rotate90CW();
  ASSERT_TRUE(strip.expandedCB);
  ASSERT_TRUE(host->secondaryCB);
  const struct {
    const char* what;
    std::function<void()> tell;
    qint64 delay;
  } rows[] = {{"the strip expanded", [this] { strip.expandedCB(true); }, PCPlugin::kFilmstripExpandedDelayMs},
              {"the second display shown", [this] { host->secondaryCB(true); }, PCPlugin::kSecondaryShownDelayMs}};
  for (const auto& r : rows) {
    strip.pictures.clear();
    const qint64 told = strip.clock.elapsed();
    r.tell();
    ASSERT_TRUE(WaitForPictures(1, 5000)) << r.what;
    const qint64 after = strip.pictures.front().at - told;
    EXPECT_GE(after, r.delay) << r.what;
    EXPECT_LT(after, r.delay + 500) << r.what;
    EXPECT_EQ(strip.pictures.front().key, key);
    EXPECT_FALSE(strip.pictures.front().picture.isNull());
  }
  strip.pictures.clear();
  strip.expandedCB(false);
  host->secondaryCB(false);
  EXPECT_FALSE(WaitForPictures(1, 1500)) << "a collapse or a hidden display makes nothing";
  // Leaving: the cell's picture is cleared, and the callbacks are gone.
  module->deactivate(run, kKTZExitModeCancel);
  ASSERT_FALSE(strip.pictures.isEmpty());
  EXPECT_EQ(strip.pictures.last().key, key);
  EXPECT_TRUE(strip.pictures.last().picture.isNull());
  EXPECT_FALSE(strip.expandedCB);
  EXPECT_FALSE(host->secondaryCB);
}
