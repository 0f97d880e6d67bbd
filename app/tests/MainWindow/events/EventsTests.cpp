// The window's drag and drop, the file-open queue (before the launch's end, during a progress,
// from several threads) and the window's own events: the mask keys, the close guard and the
// notification pop-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <thread>
#include <vector>

#include "HMConstants.h"
#include "HMDoc.h"
#include "DocMgrTestSupport.h"
#include "HMDocMgr.h"
#include "HMMainWindow.h"
#include "HostWindowHarness.h"
#include "KTZPluginInfo.h"
#include "QVNotifyPopupWidget.h"
#include "ZarvoProgressMgr.h"

namespace moduletest {
namespace {

class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.started());
    window().show();
    // As the launch's end does.
    window().setAcceptDrops(true);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
    while (progress->progressRunning()) progress->endProgress();
  }
  HMMainWindow& window() { return *harness.window(); }

  // Every list fileOpenImpl took, from the spy.
  static QList<QStringList> Opened(const QSignalSpy& spy) {
    QList<QStringList> lists;
    for (const QList<QVariant>& call : spy) lists.append(call.at(0).toStringList());
    return lists;
  }

  HostWindowHarness harness;
};

KTZPluginInfo Module(const QString& id, bool nonDestructive = false) {
  KTZPluginInfo info;
  info.pluginID = id;
  info.nonDestructive = nonDestructive;
  return info;
}

// Drag enter and drop by the active module: browse and the modules that work on an open
// document refuse the drag; only the layers module and the light browser take a drop.
TEST(WindowDragRules, ByActiveModule) {
  const KTZPluginInfo browse = Module(HMConstants::kQVKTZPluginIDBrowse);
  const KTZPluginInfo edit = Module(HMConstants::kQVKTZPluginIDProcess, true);
  const KTZPluginInfo resize = Module(HMConstants::kQVKTZPluginIDResize, true);
  const KTZPluginInfo hdr = Module(HMConstants::kQVKTZPluginIDHDR);
  const KTZPluginInfo layers = Module(HMConstants::kQVKTZPluginIDDovraLayers);
  const KTZPluginInfo light = Module(HMConstants::kQVKTZPluginIDBrowseLight);
  const struct {
    const char* name;
    const KTZPluginInfo* active;
    bool enter, drop;
  } cases[] = {{"no module", nullptr, true, true},   {"browse", &browse, false, false}, {"edit", &edit, false, false},
               {"resize", &resize, false, false},    {"HDR", &hdr, true, false},        {"layers", &layers, true, true},
               {"light browser", &light, true, true}};
  QMimeData uris;
  uris.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg"))});
  QMimeData text;
  text.setText(QStringLiteral("/tmp/a.jpg"));
  QMimeData other;
  other.setData(QStringLiteral("application/octet-stream"), "x");
  for (const auto& c : cases) {
    EXPECT_EQ(HMMainWindow::dragEnterAccepted(c.active, &uris), c.enter) << c.name;
    EXPECT_EQ(HMMainWindow::dragEnterAccepted(c.active, &text), c.enter) << c.name;
    EXPECT_FALSE(HMMainWindow::dragEnterAccepted(c.active, &other)) << c.name;
    EXPECT_EQ(HMMainWindow::dropAccepted(c.active), c.drop) << c.name;
  }
}

TEST(WindowDragRules, DroppedPaths) {
  const QList<QUrl> urls = {
      QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg")), QUrl(QStringLiteral("file://server/share/b.jpg")),
      QUrl(QStringLiteral("https://example.org/c.jpg")), QUrl::fromLocalFile(QStringLiteral("/tmp/d e.jpg")), QUrl()};
  EXPECT_EQ(HMMainWindow::droppedPaths(urls), (QStringList{"/tmp/a.jpg", "/tmp/d e.jpg"}));
}

// The real window: a drag is taken without a module and refused in the browse module.
TEST_F(WindowEvents, DragEnterOverTheWindow) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg"))});
  QDragEnterEvent free(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window(), &free);
  EXPECT_TRUE(free.isAccepted());
  ASSERT_TRUE(harness.activate(HMConstants::kQVKTZPluginIDBrowse));
  QDragEnterEvent browse(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window(), &browse);
  EXPECT_FALSE(browse.isAccepted());
}

// Three local files (and a network path and a web address) open through one list 30 ms later;
// a drop of web addresses only starts nothing.
TEST_F(WindowEvents, DropOpensOnceAfterTheDeferral) {
  window().setLaunched(true);
  QSignalSpy opened(&window(), &HMMainWindow::fileListOpened);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg")), QUrl(QStringLiteral("file://server/x.jpg")),
                QUrl::fromLocalFile(QStringLiteral("/tmp/b.jpg")), QUrl(QStringLiteral("https://example.org/y.jpg")),
                QUrl::fromLocalFile(QStringLiteral("/tmp/c.jpg"))});
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // A drop follows the drag's entry, which makes the window the drop's target.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QElapsedTimer clock;
  clock.start();
  QCoreApplication::sendEvent(&window(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(opened.count(), 0);
  ASSERT_TRUE(opened.wait(2000));
  EXPECT_GE(clock.elapsed(), 30);
  EXPECT_EQ(Opened(opened), (QList<QStringList>{{"/tmp/a.jpg", "/tmp/b.jpg", "/tmp/c.jpg"}}));

  QMimeData web;
  web.setUrls({QUrl(QStringLiteral("https://example.org/z.jpg"))});
  QDragEnterEvent webEnter(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window(), &webEnter);
  QDropEvent webDrop(QPointF(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window(), &webDrop);
  EXPECT_FALSE(opened.wait(150));
  EXPECT_EQ(opened.count(), 1);
  EXPECT_EQ(window().droppedFiles(), (QStringList{"/tmp/a.jpg", "/tmp/b.jpg", "/tmp/c.jpg"}));
}

// Lists that arrive before the launch's end open together, in arrival order, once it has ended.
TEST_F(WindowEvents, QueueHoldsListsUntilTheLaunchEnds) {
  QSignalSpy opened(&window(), &HMMainWindow::fileListOpened);
  window().fileOpenSlot({"a.jpg"});
  window().fileOpenSlot({"b.jpg", "c.jpg"});
  EXPECT_FALSE(opened.wait(150));
  EXPECT_EQ(window().pendingFiles(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
  window().setLaunched(true);
  ASSERT_TRUE(opened.wait(1000));
  EXPECT_EQ(Opened(opened), (QList<QStringList>{{"a.jpg", "b.jpg", "c.jpg"}}));
  EXPECT_TRUE(window().pendingFiles().isEmpty());
  // Once ready, a list opens at once.
  window().fileOpenSlot({"d.jpg"});
  EXPECT_EQ(opened.count(), 2);
}

// A list that arrives during a progress opens within 100 ms after the progress has ended.
TEST_F(WindowEvents, QueueWaitsForTheProgress) {
  window().setLaunched(true);
  QSignalSpy opened(&window(), &HMMainWindow::fileListOpened);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const int handle = progress->beginProgress(nullptr, 0);
  window().fileOpenSlot({"x.jpg"});
  EXPECT_FALSE(opened.wait(200));
  progress->endProgress(handle);
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(opened.wait(1000));
  EXPECT_LE(clock.elapsed(), 100);
  EXPECT_EQ(Opened(opened), (QList<QStringList>{{"x.jpg"}}));
}

// Lists pushed from four threads at once all arrive, each once.
TEST_F(WindowEvents, QueueFromFourThreads) {
  window().setLaunched(true);
  QSignalSpy opened(&window(), &HMMainWindow::fileListOpened);
  constexpr int kThreads = 4;
  constexpr int kLists = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([this, t] {
      for (int i = 0; i < kLists; ++i)
        window().fileOpenSlot({QStringLiteral("t%1-%2.jpg").arg(t).arg(i), QStringLiteral("--switch")});
    });
  for (std::thread& thread : threads) thread.join();
  QStringList all;
  QElapsedTimer clock;
  clock.start();
  while (all.count(QStringLiteral("--switch")) < kThreads * kLists && clock.elapsed() < 5000) {
    opened.wait(100);
    all.clear();
    for (const QStringList& list : Opened(opened)) all.append(list);
  }
  all.removeAll(QStringLiteral("--switch"));
  ASSERT_EQ(all.size(), kThreads * kLists);
  all.removeDuplicates();
  EXPECT_EQ(all.size(), kThreads * kLists);
  // Each thread's lists keep their order.
  for (int t = 0; t < kThreads; ++t) {
    int last = -1;
    for (const QString& path : all) {
      if (!path.startsWith(QStringLiteral("t%1-").arg(t))) continue;
      const int index = path.mid(path.indexOf('-') + 1).chopped(4).toInt();
      EXPECT_GT(index, last);
      last = index;
    }
  }
}

// J shows the clipping mask while held, Shift+J focus peaking; Ctrl+J does nothing.
TEST_F(WindowEvents, MaskKeys) {
  HMDoc doc;
  doc.setPreviewType(kKTZPreviewerMain);
  docmgrtest::DocMgrRecorder::MakeCurrent(&doc);
  const struct {
    Qt::KeyboardModifiers modifiers;
    bool clipping, focus;
  } cases[] = {{Qt::NoModifier, true, false}, {Qt::ShiftModifier, false, true}, {Qt::ControlModifier, false, false}};
  for (const auto& c : cases) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_J, c.modifiers);
    QCoreApplication::sendEvent(&window(), &press);
    EXPECT_EQ(window().isShowClippingEnabled(), c.clipping) << int(c.modifiers);
    EXPECT_EQ(window().isShowFocusPeakingEnabled(), c.focus) << int(c.modifiers);
    // An auto-repeated release changes nothing; the real release ends the mask.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_J, c.modifiers, QString(), true);
    QCoreApplication::sendEvent(&window(), &repeat);
    EXPECT_EQ(window().isShowClippingEnabled(), c.clipping) << int(c.modifiers);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_J, c.modifiers);
    QCoreApplication::sendEvent(&window(), &release);
    EXPECT_FALSE(window().isShowClippingEnabled());
    EXPECT_FALSE(window().isShowFocusPeakingEnabled());
  }
  docmgrtest::DocMgrRecorder::CloseAll();
}

// A close while a progress runs is refused before the window's close handling sees it.
TEST_F(WindowEvents, CloseRefusedDuringProgress) {
  ZarvoProgressMgr::sharedInstance()->beginProgress(nullptr, 0);
  EXPECT_FALSE(window().close());
  EXPECT_TRUE(window().isVisible());
  EXPECT_FALSE(window().isClosing());
}

// The notification event shows its text in a pop-up over the widget it names, or over the screen.
TEST_F(WindowEvents, NotificationPopup) {
  QWidget* over = window().centralWidget();
  for (QWidget* parent : {over, static_cast<QWidget*>(nullptr)}) {
    QVNotifyPopupEvent event(parent, QStringLiteral("Hello"));
    QCoreApplication::sendEvent(&window(), &event);
    QVNotifyPopupWidget* shown = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
      if (auto* popup = qobject_cast<QVNotifyPopupWidget*>(widget))
        if (popup->parentWidget() == parent && popup->isVisible()) shown = popup;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "Hello");
    // It lies over the widget it names (over the screen without one), not in a corner.
    const QRect area = parent ? QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size())
                              : QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(shown->geometry().center())) << "over the widget it names";
    shown->close();
  }
}

}  // namespace
}  // namespace moduletest
