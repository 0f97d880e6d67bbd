// The star, colour and like keys in full-screen preview: they rate the photo on the screen (the
// window's menus are not where the keys go there), once per press, and other keys go on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <functional>

#include "BRController.h"
#include "BRDetailViewController.h"
#include "BRFullscreenPreviewController.h"
#include "BrowseEditSupport.h"
#include "HMConstants.h"
#include "HMMainWindow.h"
#include "HostWindowHarness.h"

namespace {

// Counts the shortcut overrides that reach it.
class KeyTarget : public QWidget {
 public:
  int seen = 0;

 protected:
  bool event(QEvent* e) override {
    // Qt hands an event to event filters before the widget, so a key swallowed on the way never
    // raises the count; the test reads an unchanged count as consumed.
    if (e->type() == QEvent::ShortcutOverride) ++seen;
    return QWidget::event(e);
  }
};

class FullscreenKeys : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    harness = std::make_unique<moduletest::HostWindowHarness>();
    // A fatal failure here skips the test body but TearDown still runs, with browse still null;
    // resetting a null pointer does nothing.
    ASSERT_TRUE(harness->started());
    harness->window()->resize(1200, 800);
    harness->window()->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The preview controller is a shared instance that outlives the fixture, so the preview is
    // ended here, while browse and the window still exist, even when an assertion left the test
    // early.
    BRFullscreenPreviewController::sharedInstance()->stopFullScreenPreview();
    // Released by hand because members would otherwise be destroyed only after the base TearDown
    // has run; browse goes first, as it was made while the harness was already up.
    browse.reset();
    harness.reset();
    ServicesTest::TearDown();
  }
  std::unique_ptr<moduletest::HostWindowHarness> harness;
  std::unique_ptr<browsetest::FooterBrowse> browse;
};

TEST_F(FullscreenKeys, TheStarColourAndLikeKeysMarkTheShownPhoto) {
  ASSERT_TRUE(harness->activate(HMConstants::kQVKTZPluginIDBrowse));
  browse = std::make_unique<browsetest::FooterBrowse>();
  BRController& controller = *browse->controller;
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  const QList<QVExploreKey> photos = browsetest::PhotoKeys(controller);
  ASSERT_GE(photos.size(), 2);
  // The second photo is shown, so a mark that went to the first one instead would not be found on
  // this key.
  const QVExploreKey shown = photos[1];
  controller.setSelection({shown}, true);
  BRFullscreenPreviewController* fullscreen = BRFullscreenPreviewController::sharedInstance();
  fullscreen->toggleFullScreenPreview();
  ASSERT_TRUE(fullscreen->isShowingFullScreenPreview());
  ASSERT_NE(controller.detailViewController(), nullptr);
  ASSERT_EQ(controller.detailViewController()->currentKey(), shown);
  KeyTarget target;
  target.show();
  // The rows run in order on one photo and build on each other's marks. The held 5 expects the 3
  // stars left by the row before, since an applied repeat would give 5; B expects the flag 0 left
  // by U. Reordering rows changes what they must expect.
  const struct {
    const char* what;
    int key;
    bool repeat;
    bool consumed;
    std::function<bool(const browsetest::Marks&)> marked;
  } rows[] = {
      {"3: three stars", Qt::Key_3, false, true, [](const browsetest::Marks& m) { return m.rating == 3; }},
      {"5 held: repeats consumed, not applied", Qt::Key_5, true, true, [](const browsetest::Marks& m) { return m.rating == 3; }},
      {"0: no stars", Qt::Key_0, false, true, [](const browsetest::Marks& m) { return m.rating == 0; }},
      {"8: Green", Qt::Key_8, false, true, [](const browsetest::Marks& m) { return m.label == 3; }},
      {"P: liked", Qt::Key_P, false, true, [](const browsetest::Marks& m) { return m.flag == 4; }},
      {"X: disliked", Qt::Key_X, false, true, [](const browsetest::Marks& m) { return m.flag == 2; }},
      {"U: neither", Qt::Key_U, false, true, [](const browsetest::Marks& m) { return m.flag == 0; }},
      {"B: not a mark, goes on", Qt::Key_B, false, false, [](const browsetest::Marks& m) { return m.flag == 0; }},
  };
  for (const auto& r : rows) {
    const int before = target.seen;
    QKeyEvent event(QEvent::ShortcutOverride, r.key, Qt::NoModifier, QString(), r.repeat);
    QApplication::sendEvent(&target, &event);
    // sendEvent returns after delivery, but work the key posted to the event loop runs only here,
    // before the marks are read back.
    QApplication::processEvents();
    // For B the count goes from 0 to 1, so the comparison is false and matches consumed = false;
    // the keys before it leave it at 0.
    EXPECT_EQ(target.seen == before, r.consumed) << r.what;
    const browsetest::Marks marks = browsetest::CatalogueMarks(shown);
    EXPECT_TRUE(r.marked(marks)) << r.what << ": rating " << marks.rating << " label " << marks.label << " flag "
                                 << marks.flag;
    EXPECT_TRUE(fullscreen->isShowingFullScreenPreview()) << r.what;
  }
  EXPECT_NE(browsetest::CatalogueMarks(photos[0]).rating, 3) << "the photo beside it is left alone";
}

}  // namespace
