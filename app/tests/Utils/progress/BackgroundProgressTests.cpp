// The bridge between the background task manager and the job list: reports from four workers
// reach the list in the order sent, "%1 of %2 Done" fills an empty text, reports while no job is
// counted are ignored, Cancel cancels the current job by name, and the manager is held once; in
// a narrow footer the row's text and Cancel show whole.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "HMBackgroundMgrProgressWidget.h"
#include "IQVBackgroundTaskMgrImplementation.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "ZarvoBackgroundProgressWidget.h"

namespace {

using namespace std::chrono_literals;

// Announces a stage of `steps` steps without a name and each step, then waits until released
// or cancelled.
class StepJob : public IQVBackgroundTaskMgrImplementation {
 public:
  explicit StepJob(int steps) : fSteps(steps) {}
  void run() override {
    QVProgressDoProgressBeginStage(progress(), 0, nullptr, fSteps);
    for (int i = 1; i <= fSteps; ++i) QVProgressDoProgressUpdateStage(progress(), i);
    for (int i = 0; i < 20000 && !fRelease && !QVProgressGetCancel(progress()); ++i) std::this_thread::sleep_for(1ms);
    fCancelled = QVProgressGetCancel(progress());
  }
  const int fSteps;
  std::atomic<bool> fRelease{false};
  std::atomic<bool> fCancelled{false};
};

QVRef<QVBackgroundTaskMgrJobParams> Params(const QString& name, int steps) {
  QVRef<QVBackgroundTaskMgrJobParams> params(new QVBackgroundTaskMgrJobParams);
  params->name = name;
  params->type = "Test";
  params->stepCount = steps;
  return params;
}

class BackgroundProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fBridge = QVRef<HMBackgroundMgrProgressWidget>(new HMBackgroundMgrProgressWidget(&fList));
    fMgr->setProggressWidget(fBridge.get());
  }
  void TearDown() override {
    for (auto& job : fJobs) job->fRelease = true;
    fMgr->shutdown();
  }
  StepJob* Add(const QString& name, int steps) {
    fJobs.emplace_back(new StepJob(steps));
    EXPECT_EQ(fMgr->addJob(fJobs.back().get(), Params(name, steps).get(), nullptr), 0);
    return fJobs.back().get();
  }

  ZarvoBackgroundProgressWidget fList;
  QVRef<QVBackgroundTaskMgr> fMgr{new QVBackgroundTaskMgr};
  QVRef<HMBackgroundMgrProgressWidget> fBridge;
  std::vector<QVRef<StepJob>> fJobs;
};

TEST_F(BackgroundProgressTest, ReportsOfFourWorkersReachTheListInOrder) {
  // Connected after the bridge's own queued connection, so it runs right after the bridge has
  // handled each report and sees the list as that report left it.
  std::map<QString, std::vector<std::pair<int, QString>>> seen;
  QObject::connect(
      fBridge.get(), &HMBackgroundMgrProgressWidget::progressUpdateSignal, &fList,
      [&](const QString& name) {
        const auto item = fList.progressItem(name);
        seen[name].emplace_back(item.value, item.text);
      },
      Qt::QueuedConnection);
  const int steps = 6;
  // Four at once whatever the machine's core count (the pool's default), since each job waits
  // to be released after its last report.
  fMgr->setThreads(4);
  for (int i = 0; i < 4; ++i) Add("Job " + QString::number(i), steps);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        int complete = 0;
        for (const auto& [name, reports] : seen) complete += reports.size() == steps + 1u;
        return complete == 4;
      },
      20000));
  EXPECT_EQ(fBridge->jobCount(), 4);
  EXPECT_EQ(fList.progressItemNames().size(), 4);
  for (int i = 0; i < 4; ++i) {
    const QString name = "Job " + QString::number(i);
    SCOPED_TRACE(name.toStdString());
    std::vector<std::pair<int, QString>> expected;
    for (int done = 0; done <= steps; ++done) expected.emplace_back(done, QString("%1 of 6 Done").arg(done));
    EXPECT_EQ(seen[name], expected);
    const auto item = fList.progressItem(name);
    EXPECT_TRUE(item.cancelable);
    EXPECT_EQ(item.minimum, 0);
    EXPECT_EQ(item.maximum, steps);
  }
  for (auto& job : fJobs) job->fRelease = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return fList.progressItemNames().isEmpty(); }, 20000));
  EXPECT_EQ(fBridge->jobCount(), 0);
}

TEST_F(BackgroundProgressTest, ReportWithoutCountedJobIsIgnored) {
  fList.addProgressItem("Scan", true, 0, 0, 10);
  fBridge->onProgressUpdate("Scan", 3, 10, "");
  EXPECT_EQ(fList.progressItem("Scan").value, 0);
  EXPECT_EQ(fList.progressItem("Scan").text, "");

  fBridge->onAddJob("Export", 10, true);
  struct Case {
    QString text, shown;
  };
  for (const Case& c : {Case{"", "3 of 10 Done"}, Case{"Copying", "Copying"}}) {
    fBridge->onProgressUpdate("Scan", 3, 10, c.text);
    EXPECT_EQ(fList.progressItem("Scan").value, 3);
    EXPECT_EQ(fList.progressItem("Scan").text, c.shown);
  }
  fBridge->onRemoveJob("Export");
  fBridge->onProgressUpdate("Scan", 9, 10, "");
  EXPECT_EQ(fList.progressItem("Scan").value, 3) << "ignored again once the count is back at 0";
}

TEST_F(BackgroundProgressTest, CancelCancelsTheCurrentJobByName) {
  StepJob* exportJob = Add("Export", 1);
  StepJob* scanJob = Add("Scan", 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return fList.progressItemNames().size() == 2; }, 20000));
  auto* cancel = fList.findChild<QPushButton*>("cancelButton");
  ASSERT_NE(cancel, nullptr);

  // No current item: nothing to cancel.
  EXPECT_TRUE(fList.getCurrentProgressItem().isEmpty());
  EXPECT_FALSE(cancel->isEnabled());
  fBridge->onCancel();
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(exportJob->fCancelled);
  EXPECT_FALSE(scanJob->fCancelled);

  fList.setCurrentProgressItem("Scan");
  ASSERT_TRUE(cancel->isEnabled());
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !fList.progressItemNames().contains("Scan"); }, 20000));
  EXPECT_TRUE(scanJob->fCancelled);
  EXPECT_FALSE(exportJob->fCancelled);
  EXPECT_EQ(fList.progressItemNames(), QStringList{"Export"});
}

TEST_F(BackgroundProgressTest, CancelWithoutManagerDoesNothing) {
  StepJob* job = Add("Export", 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return fList.progressItemNames().size() == 1; }, 20000));
  ZarvoBackgroundProgressWidget otherList;
  otherList.addProgressItem("Export", true, 0, 0, 1);
  otherList.setCurrentProgressItem("Export");
  QVRef<HMBackgroundMgrProgressWidget> unregistered(new HMBackgroundMgrProgressWidget(&otherList));
  EXPECT_EQ(unregistered->taskMgr(), nullptr);
  QTest::mouseClick(otherList.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(job->fCancelled);
}

TEST_F(BackgroundProgressTest, SetTaskMgrTwiceKeepsOneReference) {
  EXPECT_EQ(fBridge->taskMgr(), fMgr.get());
  EXPECT_EQ(fMgr->RefCount(), 2);
  fBridge->setTaskMgr(fMgr.get());
  EXPECT_EQ(fMgr->RefCount(), 2);
  fMgr->shutdown();
  EXPECT_EQ(fBridge->taskMgr(), nullptr);
  EXPECT_EQ(fMgr->RefCount(), 1);
}

}  // namespace

// The footer shows the list and its Cancel only while a job runs.
TEST(BackgroundProgressList, ShowsNothingWithoutAJob) {
  ZarvoBackgroundProgressWidget list;
  auto* rows = list.findChild<QWidget*>("progressList");
  auto* cancel = list.findChild<QPushButton*>("cancelButton");
  ASSERT_NE(rows, nullptr);
  ASSERT_NE(cancel, nullptr);
  EXPECT_TRUE(rows->isHidden());
  EXPECT_TRUE(cancel->isHidden());
  list.addProgressItem("Export", true, 0, 0, 4);
  EXPECT_FALSE(rows->isHidden());
  EXPECT_FALSE(cancel->isHidden());
  list.addProgressItem("Scan", false, 0, 0, 4);
  list.removeProgressItem("Export");
  EXPECT_FALSE(rows->isHidden()) << "a job still runs";
  list.removeProgressItem("Scan");
  EXPECT_TRUE(rows->isHidden());
  EXPECT_TRUE(cancel->isHidden());
}

// In a footer 40 pixels high beside other buttons, as the window's right footer is: the row's text
// (the time left at its end) shows whole, on one line where there is room and on two where not; the job's name gives
// way first (the tooltip keeps the whole line); Cancel lies beside the row, whole, inside the footer.
TEST(BackgroundProgressList, TheRowsTextAndCancelShowWholeInANarrowFooter) {
  QWidget footer;
  auto* line = new QHBoxLayout(&footer);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(4);
  line->addStretch(1);
  auto* list = new ZarvoBackgroundProgressWidget;
  line->addWidget(list);
  auto* sync = new QPushButton(QStringLiteral("Sync"));
  line->addWidget(sync);
  list->addProgressItem("Export Job 1", true, 0, 0, 6);
  const QString text = QStringLiteral("Exporting 00:06 (less than a minute remaining)");
  list->updateProgressItem("Export Job 1", 2, text, 0, 6);
  auto* rows = list->findChild<QListWidget*>("progressList");
  auto* cancel = list->findChild<QPushButton*>("cancelButton");
  ASSERT_TRUE(rows && cancel);
  footer.show();
  // Roomy, and narrow: 520 leaves the row less than its text's one line.
  for (const int width : {900, 700, 520}) {
    SCOPED_TRACE(width);
    footer.resize(width, 40);
    for (int i = 0; i < 4; ++i) {
      QTest::qWait(10);
      line->activate();
    }
    const auto* label = rows->findChild<QLabel*>("textLabel");
    const auto* name = rows->findChild<QLabel*>("nameLabel");
    ASSERT_TRUE(label && name);
    EXPECT_EQ(label->text(), text);
    const QRect box(label->mapTo(rows->viewport(), QPoint(0, 0)), label->size());
    // Whole: on one line where there is room, else on lines none of which is cut.
    if (width == 900) EXPECT_GE(box.width(), label->sizeHint().width());
    EXPECT_GE(box.height(), label->heightForWidth(box.width())) << box.width() << " wide";
    EXPECT_TRUE(rows->viewport()->rect().contains(box))
        << box.x() << " " << box.width() << " of " << rows->viewport()->width();
    const QRect button(cancel->mapTo(&footer, QPoint(0, 0)), cancel->size());
    EXPECT_TRUE(footer.rect().contains(button)) << button.y() << " " << button.height();
    EXPECT_GE(button.width(), cancel->sizeHint().width());
    if (width == 900) EXPECT_GE(name->width(), name->sizeHint().width()) << "room for the whole name";
  }
  EXPECT_LT(rows->findChild<QLabel*>("nameLabel")->width(), rows->findChild<QLabel*>("nameLabel")->sizeHint().width());
  // Two lines: the footer can do with less than the text's one line.
  EXPECT_LT(rows->findChild<QLabel*>("textLabel")->width(), rows->findChild<QLabel*>("textLabel")->sizeHint().width());
}

// A footer with no room beyond its other controls' least widths (the browse footer at 1280 wide):
// while a job runs the widget asks the least its compact row needs, and the row is its bar alone
// with the steps done written in it; given room again, the name, the text and the small bar.
TEST(BackgroundProgressList, WithLittleRoomTheRowIsItsBarWithTheStepsDone) {
  QWidget footer;
  auto* line = new QHBoxLayout(&footer);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(4);
  auto* others = new QWidget;
  others->setFixedWidth(200);
  line->addWidget(others);
  auto* list = new ZarvoBackgroundProgressWidget;
  line->addWidget(list, 1);
  EXPECT_EQ(list->minimumSizeHint().width(), 0) << "no job: no room asked";
  list->addProgressItem("Export Job 1", true, 0, 0, 12);
  list->updateProgressItem("Export Job 1", 3, QStringLiteral("Exporting 00:06 (less than a minute remaining)"), 0,
                           12);
  const int least = list->minimumSizeHint().width();
  EXPECT_GT(least, 0) << "a running job asks room for its compact row";
  auto* rows = list->findChild<QListWidget*>("progressList");
  auto* cancel = list->findChild<QPushButton*>("cancelButton");
  auto* bar = rows ? rows->findChild<QProgressBar*>("progressBar") : nullptr;
  auto* name = rows ? rows->findChild<QLabel*>("nameLabel") : nullptr;
  auto* text = rows ? rows->findChild<QLabel*>("textLabel") : nullptr;
  ASSERT_TRUE(rows && cancel && bar && name && text);
  footer.show();
  auto layOut = [&](int width) {
    footer.resize(width, 40);
    for (int i = 0; i < 4; ++i) {
      QTest::qWait(10);
      line->activate();
    }
  };
  layOut(200 + 4 + least);
  EXPECT_EQ(list->width(), least);
  EXPECT_TRUE(rows->isVisible());
  EXPECT_FALSE(cancel->isVisible()) << "no room for Cancel whole beside the row";
  EXPECT_TRUE(name->isHidden());
  EXPECT_TRUE(text->isHidden());
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(bar->isTextVisible());
  EXPECT_EQ(bar->text(), QStringLiteral("3/12"));
  const QRect box(bar->mapTo(rows->viewport(), QPoint(0, 0)), bar->size());
  EXPECT_TRUE(rows->viewport()->rect().contains(box)) << box.x() << " " << box.width();
  EXPECT_GE(box.width(), bar->fontMetrics().horizontalAdvance(bar->text())) << "the steps written whole";
  EXPECT_TRUE(bar->parentWidget()->toolTip().contains(QStringLiteral("less than a minute remaining")));
  // Room again: the whole row.
  layOut(900);
  EXPECT_TRUE(cancel->isVisible());
  EXPECT_TRUE(name->isVisible());
  EXPECT_TRUE(text->isVisible());
  EXPECT_FALSE(bar->isTextVisible());
  EXPECT_EQ(bar->width(), 40);
  list->removeProgressItem("Export Job 1");
  EXPECT_EQ(list->minimumSizeHint().width(), 0);
}
