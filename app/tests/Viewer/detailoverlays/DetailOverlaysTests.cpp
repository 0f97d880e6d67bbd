// The single-photo view's controls over a started browse and the real catalogue: a click on a
// star, the like and dislike buttons and a colour of the label menu reach the catalogue and the
// grid's cell and one undo gives the old value back; the catalogue's marks shown in the
// controls; J and Shift+J held; the fit and 100 % buttons and the zoom slider; a photo that fits
// at 100 % stays fitted; the message over an empty view; a turn of a photo not on the screen;
// the display profile kept by the navigator, and the emptying of the viewer and the navigator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "BRDetailViewCache.h"
#include "BRDetailViewController.h"
#include "BRUtils.h"
#include "BrowseEditSupport.h"
#include "EventWaits.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "KTZHostTestBase.h"
#include "KTZUndoStack.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVExploreSearchNode.h"
#include "QVQtPath.h"
#include "ZarvoColorButton.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoRatingWidget.h"
#include "ZarvoSmallBigSliderWidget.h"

namespace {

using browsetest::CatalogueMarks;
using browsetest::Marks;

// The window's side of the view: the zoom slider, and the masks asked with the document current.
class OverlayHost : public KTZHostTestBase {
 public:
  ZarvoSmallBigSliderWidget* smoothZoomSliderWidget() const override { return slider; }
  void enableClippingMask(bool on) override { record(QStringLiteral("clipping"), on); }
  void enableFocusPeakingMask(bool on) override { record(QStringLiteral("focus"), on); }
  void record(const QString& what, bool on) {
    calls << QStringLiteral("%1 %2%3").arg(what, on ? "on" : "off",
                                           HMDocMgr::sharedInstance()->current() == expectedDoc ? "" : " (not current)");
  }
  ZarvoSmallBigSliderWidget* slider = nullptr;
  HMDoc* expectedDoc = nullptr;
  QStringList calls;
};

class DetailOverlays : public browsetest::BrowseEditsTest {
 public:  // the rows of a table reach the controls
  void SetUp() override {
    browsetest::BrowseEditsTest::SetUp();
    if (HasFatalFailure()) return;
    BRDetailViewCache::sharedInstance()->clear();
    auto* layout = new QHBoxLayout(&bar);
    rating = new ZarvoRatingWidget(&bar);
    like = new ZarvoLikeDislikeWidget(&bar);
    color = new ZarvoColorButton(&bar);
    fit = new QToolButton(&bar);
    actual = new QToolButton(&bar);
    host.slider = new ZarvoSmallBigSliderWidget(&bar);
    for (QWidget* w : std::initializer_list<QWidget*>{rating, like, color, fit, actual, host.slider}) layout->addWidget(w);
    bar.resize(600, 40);
    bar.show();
    view = new QVCoreView();
    view->resize(800, 600);
    view->show();
    viewController = new QVCoreViewController();
    viewController->setView(view);
    detail = new BRDetailViewController(&controller(), &host, view, viewController, nullptr, rating, like, color);
    detail->setZoomButtons(fit, actual);
    ASSERT_EQ(detail->activate(), 0);
  }
  void TearDown() override {
    delete detail;
    delete viewController;
    delete view;
    BRDetailViewCache::sharedInstance()->clear();
    browsetest::BrowseEditsTest::TearDown();
  }
  // Shows the photo in the view, selected in the grid as the browse does.
  void show(int i) {
    select({i});
    ASSERT_EQ(detail->load(photo(i), true, false), 0);
    QCoreApplication::processEvents();
  }
  QPoint starPoint(int n) { return rating->starRect(n).center(); }
  OverlayHost host;
  QWidget bar;
  ZarvoRatingWidget* rating = nullptr;
  ZarvoLikeDislikeWidget* like = nullptr;
  ZarvoColorButton* color = nullptr;
  QToolButton* fit = nullptr;
  QToolButton* actual = nullptr;
  QVCoreView* view = nullptr;
  QVCoreViewController* viewController = nullptr;
  BRDetailViewController* detail = nullptr;
};

// Picks the label from the colour menu once it is open.
void ChooseFromOpenMenu(const QString& label) {
  QTimer::singleShot(50, [label] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions())
      if (action->property(BRUtils::kLabelPropertyName).toString() == label) {
        action->trigger();
        break;
      }
    menu->close();
  });
}

TEST_F(DetailOverlays, AClickOnAControlReachesTheCatalogueAndTheGridAndOneUndoRestoresIt) {
  struct Row {
    const char* what;
    int photo;
    std::function<void(DetailOverlays&)> click;
    std::function<bool(const Marks&)> edited;
  };
  const Row rows[] = {
      {"three stars", 2, [](DetailOverlays& t) { QTest::mouseClick(t.rating, Qt::LeftButton, {}, t.starPoint(3)); },
       [](const Marks& m) { return m.rating == 3; }},
      {"five stars", 3, [](DetailOverlays& t) { QTest::mouseClick(t.rating, Qt::LeftButton, {}, t.starPoint(5)); },
       [](const Marks& m) { return m.rating == 5; }},
      {"like", 4, [](DetailOverlays& t) { t.like->likeButton()->click(); }, [](const Marks& m) { return m.flag == 4; }},
      {"dislike", 5, [](DetailOverlays& t) { t.like->dislikeButton()->click(); },
       [](const Marks& m) { return m.flag == 2; }},
      {"label Green from the menu", 6,
       [](DetailOverlays& t) {
         ChooseFromOpenMenu(QStringLiteral("Green"));
         QTest::mouseClick(t.color, Qt::LeftButton);
       },
       [](const Marks& m) { return m.label == 3; }},
  };
  KTZUndoStack* history = BRPlugin::sharedInstance()->undoStack();
  for (const Row& row : rows) {
    show(row.photo);
    const QVExploreKey key = photo(row.photo);
    const Marks before = CatalogueMarks(key);
    row.click(*this);
    QCoreApplication::processEvents();
    const Marks after = CatalogueMarks(key);
    EXPECT_TRUE(row.edited(after)) << row.what << ": rating " << after.rating << " label " << after.label << " flag "
                                   << after.flag;
    const BItemMetadataParams cell = badge(key);
    EXPECT_EQ(cell.rating, after.rating) << row.what << ": the grid's cell shows it";
    EXPECT_EQ(cell.userFlag, BRUtils::convertUserFlag(after.flag)) << row.what;
    // The controls show what the catalogue now holds.
    EXPECT_EQ(rating->rating(), after.rating < 0 ? 0 : after.rating) << row.what;
    ASSERT_TRUE(history->canUndo()) << row.what;
    history->undo();
    EXPECT_TRUE(CatalogueMarks(key) == before) << row.what << ": undone";
  }
}

// The catalogue's like flag shown in the control: disliked (2) as dislike, liked (4) as like.
TEST_F(DetailOverlays, TheCatalogueMarksShowInTheControls) {
  const struct {
    const char* what;
    int photo;
    std::function<int(BRController&, const QVExploreKey&)> mark;
    int stars, flag;
    bool coloured;
  } rows[] = {
      {"disliked -> dislike", 7, [](BRController& c, const QVExploreKey& k) { return c.saveUserFlag({k}, kBrowserItemUserFlagReject); }, -1, kBrowserItemUserFlagReject, false},
      {"liked -> like", 8, [](BRController& c, const QVExploreKey& k) { return c.saveUserFlag({k}, kBrowserItemUserFlagLike); }, -1, kBrowserItemUserFlagLike, false},
      {"four stars", 9, [](BRController& c, const QVExploreKey& k) { return c.saveRating({k}, 4); }, 4, -1, false},
      {"label Red coloured", 10, [](BRController& c, const QVExploreKey& k) { return c.saveLabel({k}, QStringLiteral("Red")); }, -1, -1, true},
      {"label None clears the colour", 10, [](BRController& c, const QVExploreKey& k) { return c.saveLabel({k}, QStringLiteral("None")); }, -1, -1, false},
  };
  for (const auto& r : rows) {
    ASSERT_EQ(r.mark(controller(), photo(r.photo)), 1) << r.what;
    show(r.photo);
    if (r.stars >= 0) EXPECT_EQ(rating->rating(), r.stars) << r.what;
    if (r.flag >= 0) EXPECT_EQ(like->flag(), r.flag) << r.what;
    if (r.photo == 10) EXPECT_EQ(color->color().isValid(), r.coloured) << r.what;
  }
}

TEST_F(DetailOverlays, HoldingJShowsAMaskUntilItsReleaseAndAutoRepeatsChangeNothing) {
  const struct {
    const char* what;
    Qt::KeyboardModifiers modifiers;
    QString mask;
  } rows[] = {{"J", Qt::NoModifier, QStringLiteral("clipping")}, {"Shift+J", Qt::ShiftModifier, QStringLiteral("focus")}};
  show(1);
  ASSERT_NE(detail->doc(), nullptr);
  host.expectedDoc = detail->doc();
  HMDoc* before = HMDocMgr::sharedInstance()->current();
  for (const auto& r : rows) {
    host.calls.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_J, r.modifiers);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_J, r.modifiers, QString(), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_J, r.modifiers);
    detail->onKeyPress(&press);
    detail->onKeyPress(&repeat);
    detail->onKeyPress(&repeat);
    detail->onKeyRelease(&release);
    EXPECT_EQ(host.calls, QStringList({r.mask + " on", r.mask + " off"})) << r.what;
    EXPECT_EQ(HMDocMgr::sharedInstance()->current(), before) << r.what << ": the window's document is current again";
  }
}

// A photo smaller than the view (as in full screen) fits at 100 %: a zoom of 1 is its fit, not the
// 100 % mode, so nothing asks for its full rendering and the next photo is fitted too.
TEST_F(DetailOverlays, APhotoThatFitsAtOneHundredPercentStaysFitted) {
  view->resize(1280, 960);
  QApplication::processEvents();
  show(1);
  ASSERT_TRUE(apptest::WaitFor([&] { return detail->imageState() == BRDetailViewController::kStateFit; }, 20000));
  ASSERT_EQ(viewController->calcFitMag(), 1.0f);
  detail->onZoomChanged(1.0f);
  EXPECT_EQ(detail->imageState(), BRDetailViewController::kStateFit);
  show(2);
  // Past its thumbnail: fitted, or (the fault) in the 100 % mode.
  ASSERT_TRUE(apptest::WaitFor([&] { return detail->imageState() >= BRDetailViewController::kStateFit; }, 20000));
  EXPECT_EQ(detail->imageState(), BRDetailViewController::kStateFit) << "the next photo is fitted";
}

TEST_F(DetailOverlays, FitAndActualPixelsButtonsAndTheSliderZoomTheView) {
  // The 640 x 480 photo fits at half its size: the slider runs from 50 to 100.
  view->resize(320, 240);
  QApplication::processEvents();
  show(1);
  ASSERT_TRUE(apptest::WaitFor([&] { return detail->imageState() == BRDetailViewController::kStateFit; }, 20000));
  EXPECT_TRUE(fit->isVisible() && actual->isVisible()) << "shown while the view is active";
  actual->click();
  EXPECT_TRUE(apptest::WaitFor([&] { return viewController->magnification() == 1.0f; }, 5000));
  ASSERT_TRUE(apptest::WaitFor([&] { return detail->loadedActualPixels(); }, 20000));
  EXPECT_EQ(host.slider->value(), 100) << "the slider follows the zoom";
  fit->click();
  EXPECT_TRUE(apptest::WaitFor([&] { return viewController->magnification() == 0.0f; }, 5000));
  EXPECT_EQ(host.slider->value(), host.slider->minimum()) << "fit: the slider at its low end";
  EXPECT_EQ(host.slider->maximum(), 100);
  EXPECT_EQ(host.slider->minimum(), int(viewController->calcFitMag() * 100));
  // Between the fit and 100 %: the view zooms to the slider's percent.
  const int middle = (host.slider->minimum() + 100) / 2;
  host.slider->setValue(middle);
  EXPECT_TRUE(apptest::WaitFor([&] { return std::abs(viewController->magnification() - float(middle) / 100.0f) < 0.011f; }, 5000))
      << viewController->magnification();
  detail->deactivate();
  EXPECT_FALSE(fit->isVisible() || actual->isVisible()) << "hidden with the view";
  const float magnification = viewController->magnification();
  host.slider->setValue(100);
  EXPECT_EQ(viewController->magnification(), magnification) << "an inactive view takes nothing from the slider";
}

// The text over the viewer follows what the browse holds: a photo shown says nothing, photos
// without one selected "No Photo Selected", a filter that leaves nothing "No Results Found", an
// empty folder "No Photos Found". The rows run in order over the same browse.
TEST_F(DetailOverlays, TheMessageOverAnEmptyViewSaysWhyThereIsNoPhoto) {
  const QString root = QFileInfo(jpeg(1)).absolutePath();
  const struct {
    const char* what;
    std::function<void()> step;
    int gridCount;  // -1: some
    const char* message;
  } rows[] = {
      {"a photo shown", [this] { show(1); }, -1, ""},
      {"photos, none selected",
       [this] {
         grid()->clearSelection();
         ASSERT_EQ(detail->load(QVExploreKey(), false, false), 0);
       },
       -1, "No Photo Selected"},
      {"a filter that leaves nothing",
       [this, root] {
         ASSERT_EQ(controller().openPath(QVQtPath(root + "/sub", true)), 0);
         ASSERT_TRUE(apptest::WaitFor([&] { return grid()->count() == 2; }, 20000));
         auto* filter = new QVExploreSearchNode();
         filter->leftParams().setRating({5}, kSearchOpGreaterThanOrEqual);
         controller().setFilterNode(filter);
         filter->Release();
         ASSERT_EQ(controller().refreshView(), 0);
         ASSERT_TRUE(apptest::WaitFor([&] { return grid()->count() == 0; }, 20000));
         ASSERT_EQ(detail->load(QVExploreKey(), false, false), 0);
       },
       0, "No Results Found"},
      {"an empty folder",
       [this, root] {
         ASSERT_EQ(controller().openPath(QVQtPath(root + "/empty", true)), 0);
         ASSERT_TRUE(apptest::WaitFor([&] { return !controller().searchOrFilterActive(); }, 20000));
         ASSERT_TRUE(apptest::WaitFor([&] { return grid()->count() == 0; }, 20000));
         ASSERT_EQ(detail->load(QVExploreKey(), false, false), 0);
       },
       0, "No Photos Found"},
  };
  for (const auto& r : rows) {
    r.step();
    ASSERT_FALSE(HasFatalFailure()) << r.what;
    if (r.gridCount >= 0) EXPECT_EQ(grid()->count(), r.gridCount) << r.what;
    EXPECT_EQ(detail->messageText(), QString::fromUtf8(r.message)) << r.what;
  }
  // Centred over the viewer, and gone with the view: the next module's viewer shows no message.
  auto* label = view->findChild<QLabel*>(QStringLiteral("viewMessage"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->isVisible());
  EXPECT_LE(std::abs(label->geometry().center().x() - view->rect().center().x()), 2);
  EXPECT_LE(std::abs(label->geometry().center().y() - view->rect().center().y()), 2);
  detail->deactivate();
  EXPECT_FALSE(label->isVisible());
  detail->updateMessage();
  EXPECT_TRUE(detail->messageText().isEmpty()) << "an inactive view shows no message";
}

// A photo turned while another is on the screen only loses its cached picture; the one shown
// and its cached entry stay.
TEST_F(DetailOverlays, TurningAPhotoNotOnTheScreenOnlyDropsItsCachedEntry) {
  BRDetailViewCache* cache = BRDetailViewCache::sharedInstance();
  show(1);
  ASSERT_TRUE(apptest::WaitFor([&] { return detail->imageState() >= BRDetailViewController::kStateFit; }, 20000));
  cache->storePurgeable(photo(2), false);
  BRDetailViewCache::ImageType type = BRDetailViewCache::kNone;
  ASSERT_TRUE(cache->contains(photo(2), type));
  ASSERT_TRUE(cache->contains(photo(1), type));
  QVCoreViewDataProvider* shown = viewController->dataProvider();
  const QSizeF size = viewController->photoSize();
  EXPECT_EQ(detail->updateOrientation(photo(2), 1, 6), 0);
  EXPECT_FALSE(cache->contains(photo(2), type)) << "the turned photo's entry is gone";
  EXPECT_TRUE(cache->contains(photo(1), type)) << "the shown photo's stays";
  EXPECT_EQ(viewController->dataProvider(), shown);
  EXPECT_EQ(viewController->photoSize(), size) << "the shown photo is not turned";
}

// The photo on the screen turns there at once: a quarter turn swaps the sides the viewer draws,
// a half turn keeps them; the picture stays the one shown.
TEST_F(DetailOverlays, TurningThePhotoOnTheScreenTurnsItInTheViewer) {
  const struct {
    const char* what;
    int from, to;
    bool swapped;
  } rows[] = {{"a quarter turn", 1, 6, true}, {"back", 6, 1, true}, {"a half turn", 1, 3, false}};
  show(1);
  ASSERT_TRUE(apptest::WaitFor([&] { return detail->imageState() >= BRDetailViewController::kStateFit; }, 20000));
  ASSERT_EQ(detail->docCtrlr(), nullptr) << "a plain picture on the screen";
  for (const auto& r : rows) {
    const QSizeF before = viewController->photoSize();
    ASSERT_FALSE(before.isEmpty()) << r.what;
    EXPECT_EQ(detail->updateOrientation(photo(1), r.from, r.to), 0) << r.what;
    EXPECT_EQ(viewController->photoSize(), r.swapped ? before.transposed() : before) << r.what;
    EXPECT_EQ(detail->currentKey(), photo(1)) << r.what;
  }
}

TEST_F(DetailOverlays, TheNavigatorKeepsTheDisplayProfileAndTheEmptyingReachesBothViews) {
  QVCoreViewControllerNav nav;
  BRDetailViewController withNav(&controller(), &host, view, viewController, &nav);
  withNav.setDisplayProfile(QStringLiteral("Display P3"));
  EXPECT_EQ(withNav.displayProfile(), QStringLiteral("Display P3"));
  EXPECT_EQ(nav.displayProfileName(), QStringLiteral("Display P3"));
  // The view's pictures come converted: the viewer itself converts nothing.
  EXPECT_TRUE(viewController->displayProfileName().isEmpty());
  show(1);
  ASSERT_TRUE(apptest::WaitFor([&] { return viewController->dataProvider() != nullptr; }, 20000));
  viewController->zoomToMag(1.0f, false);
  EXPECT_EQ(withNav.clear(), 0);
  EXPECT_EQ(viewController->dataProvider(), nullptr);
  EXPECT_EQ(viewController->magnification(), 0.0f) << "back at the fit";
}

}  // namespace
