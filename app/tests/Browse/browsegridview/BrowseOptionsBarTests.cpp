// The options bar's breadcrumb row in a shown window: a navigation's burst of changes (the row
// cleared, then one item per level) becomes one row shown whole into the bar, a row that did
// not change is left as it is, and a click on a crumb that rebuilds the row is safe.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "BRBrowseOptionsBar.h"
#include "QVExploreKey.h"

namespace {

// Counts the widgets shown straight into the bar (its own children) and all shown below it.
class ShowCounter : public QObject {
 public:
  explicit ShowCounter(QWidget* bar) : fBar(bar) { QCoreApplication::instance()->installEventFilter(this); }
  ~ShowCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  int intoBar = 0;
  int below = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(object);
      if (widget->parentWidget() == fBar) ++intoBar;
      if (fBar->isAncestorOf(widget)) ++below;
    }
    return false;
  }

 private:
  QWidget* fBar;
};

// The texts of the crumb buttons on screen, in order (the previous and next arrows are named).
QStringList ShownCrumbs(const BRBrowseOptionsBar& bar) {
  QStringList texts;
  for (QToolButton* button : bar.findChildren<QToolButton*>())
    if (button->objectName().isEmpty() && button->isVisible()) texts << button->text();
  return texts;
}

QVExploreKey Key(int n) { return QVExploreKey(QVExploreKey::kOriginCatalogue, n); }

void Navigate(BRBrowseOptionsBar& bar, const QStringList& levels) {
  bar.reset();
  for (int i = 0; i < levels.size(); ++i) bar.addBreadcrumb(levels.at(i), Key(i + 1));
}

TEST(BrowseOptionsBarRow, ANavigationShowsItsRowOnceAndAnUnchangedRowStays) {
  QWidget window;
  auto* bar = new BRBrowseOptionsBar(&window);
  window.resize(800, 40);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QStringList levels{"/", "home", "user", "Pictures", "2026"};
  {
    ShowCounter shows(bar);
    Navigate(*bar, levels);
    EXPECT_EQ(bar->breadcrumbs().size(), levels.size()) << "the items are there at once";
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ShownCrumbs(*bar), levels);
    EXPECT_EQ(shows.intoBar, 1) << "one row shown into the bar, its crumbs with it";
    // The crumbs and the four separators between them.
    EXPECT_GE(shows.below, 1 + levels.size() + 4);
  }
  QList<QToolButton*> before = bar->findChildren<QToolButton*>();
  {
    ShowCounter shows(bar);
    Navigate(*bar, levels);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shows.below, 0) << "the same row again shows nothing";
    EXPECT_EQ(bar->findChildren<QToolButton*>(), before) << "and keeps its widgets";
  }
  {
    ShowCounter shows(bar);
    bar->appendText("photo.jpg");
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ShownCrumbs(*bar), levels);
    EXPECT_EQ(shows.intoBar, 1);
    EXPECT_EQ(bar->appendedText(), QStringLiteral("photo.jpg"));
  }
}

TEST(BrowseOptionsBarRow, ACrumbsClickThatRebuildsTheRowIsSafe) {
  QWidget window;
  auto* bar = new BRBrowseOptionsBar(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  Navigate(*bar, {"/", "a", "b"});
  QCoreApplication::sendPostedEvents();
  QSignalSpy clicked(bar, &BRBrowseOptionsBar::breadcrumbClicked);
  // A click on a crumb opens its level: the row is rebuilt while the click is delivered.
  QObject::connect(bar, &BRBrowseOptionsBar::breadcrumbClicked, bar, [bar](const QVExploreKey& key) {
    Navigate(*bar, {"/", "a"});
    QCoreApplication::sendPostedEvents(bar, QEvent::MetaCall);
    EXPECT_EQ(key, Key(2));
  });
  QToolButton* crumb = nullptr;
  for (QToolButton* button : bar->findChildren<QToolButton*>())
    if (button->text() == QLatin1String("a")) crumb = button;
  ASSERT_NE(crumb, nullptr);
  QTest::mouseClick(crumb, Qt::LeftButton);
  ASSERT_EQ(clicked.count(), 1);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ShownCrumbs(*bar), QStringList({"/", "a"}));
}

}  // namespace
