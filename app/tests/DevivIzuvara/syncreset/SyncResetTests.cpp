// The reset of sync: the estimate of the confirmation box, the typed word it accepts, and the
// flow over a real catalogue and the stand-in account: Back to the choice any number of times,
// Cancel changing nothing, Unpublish All taking the catalogued roots off the account, a confirmed
// reset emptying it, and a failing reset said once with its code while sync starts as on a
// first run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "BRResetConfirmDlg.h"
#include "BRResetSyncChoiceDlg.h"
#include "BRResetSyncWorkflow.h"
#include "CatalogueSuite.h"
#include "HMDevivIzuvaraConfig.h"
#include "QVDevivIzuvara.h"
#include "QVStandInResults.h"
#include "SettingsTestSupport.h"
#include "ZarvoMessageBox.h"
#include "ZelkTestSupport.h"

namespace {

// Answers the boxes in order as they show: each step acts on the modal window of its type.
class Steps : public QObject {
 public:
  using Step = std::function<bool(QWidget*)>;  // true once it acted
  explicit Steps(QList<Step> steps) : fSteps(std::move(steps)) {
    connect(&fTimer, &QTimer::timeout, this, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      // A box that closed is marked (the next box may be made at the same address); one that
      // stays open (a word refused) takes the next step.
      if (!modal || !modal->isVisible() || fSteps.isEmpty() || modal->property("stepDone").toBool()) return;
      if (fSteps.first()(modal)) {
        if (!modal->isVisible()) modal->setProperty("stepDone", true);
        fSteps.removeFirst();
        ++fDone;
      }
    });
    fTimer.start(10);
  }
  int done() const { return fDone; }
  bool finished() const { return fSteps.isEmpty(); }

 private:
  QTimer fTimer;
  QList<Step> fSteps;
  int fDone = 0;
};

Steps::Step Choose(const char* button) {
  return [button](QWidget* modal) {
    auto* box = qobject_cast<BRResetSyncChoiceDlg*>(modal);
    if (!box) return false;
    box->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    return true;
  };
}

Steps::Step Confirm(const char* typed, const char* button) {
  return [typed, button](QWidget* modal) {
    auto* box = qobject_cast<BRResetConfirmDlg*>(modal);
    if (!box) return false;
    box->confirmEdit->setText(QString::fromLatin1(typed));
    box->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    return true;
  };
}

class SyncReset : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    apptest::ConfigureEdition();
    QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
    engine->setEnabledForTesting(true);
    engine->setSyncActiveForTesting(true);
    engine->signIn(QStringLiteral("THIS-DEVICE"), {});
    BRResetSyncWorkflow::sOnResetForTesting = {};
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& box) {
      boxes << box.text;
      return box.buttons.value(0);
    });
  }
  void TearDown() override {
    QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
    engine->signOut();
    engine->setEnabledForTesting(false);
    engine->setSyncActiveForTesting(false);
    ZarvoMessageBox::setResponder({});
    QVStandInResults::clear();
  }
  QStringList boxes;
  zelktest::TempHome fHome{"zelk-syncreset"};
};

TEST_F(SyncReset, EstimateIsTwelveMinutesAndATenthOfASecondAnItem) {
  const struct {
    qint64 items;
    const char* text;
  } cases[] = {{0, "00:12:00"}, {1000, "00:13:40"}, {6000, "00:22:00"}, {100000, "02:58:40"}, {1000000, "27:58:40"}};
  for (const auto& c : cases) EXPECT_EQ(BRResetConfirmDlg::resetEstimate(c.items), QString::fromLatin1(c.text)) << c.items;
  EXPECT_EQ(BRResetConfirmDlg::publishedCount(), 0);
  BRResetConfirmDlg box;
  EXPECT_TRUE(box.text->text().contains("reset will take at least 00:12:00 to complete.")) << box.text->text().toStdString();
  EXPECT_TRUE(box.text->text().contains("Are you sure you want to Reset Zelk Cloud Sync?"));
}

TEST_F(SyncReset, TheTypedWordIsCheckedAsTyped) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"Reset", true}, {"RESET", true}, {"reset", true}, {"reset ", false}, {" reset", false}, {"", false}};
  BRResetConfirmDlg box;
  for (const auto& c : cases) {
    boxes.clear();
    box.confirmEdit->setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(box.verify(), c.accepted) << c.typed;
    EXPECT_EQ(boxes.size(), c.accepted ? 0 : 1) << c.typed;
  }
  EXPECT_EQ(boxes.value(0), QStringLiteral("Please enter the word \"Reset\" to confirm the reset."));
}

TEST_F(SyncReset, BackAndCancelChangeNothing) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  ASSERT_EQ(engine->publish(QStringLiteral("ALBUM-1"), 1), 0);
  // Reset, Back (with a word typed), Reset, Back, then Cancel in the choice.
  Steps steps({Choose("resetBtn"), Confirm("Reset", "backBtn"), Choose("resetBtn"), Confirm("", "backBtn"),
               Choose("cancelBtn")});
  BRResetSyncWorkflow::reset(nullptr);
  EXPECT_TRUE(steps.finished());
  EXPECT_EQ(engine->publishedAlbums().size(), 1);
  // A wrong word keeps the confirmation open; Cancel there ends the flow too.
  Steps more({Choose("resetBtn"), Confirm("reset ", "resetBtn"), Confirm("", "cancelBtn")});
  BRResetSyncWorkflow::reset(nullptr);
  EXPECT_TRUE(more.finished());
  EXPECT_EQ(boxes, QStringList{"Please enter the word \"Reset\" to confirm the reset."});
  EXPECT_EQ(engine->publishedAlbums().size(), 1);
}

TEST_F(SyncReset, UnpublishAllAndAConfirmedReset) {
  QVDevivIzuvara* engine = QVDevivIzuvara::sharedInstance();
  QTemporaryDir folder;
  QVExploreBaseItem* root = nullptr;
  ASSERT_EQ(QVExploreService::sharedInstance()->discoverFolder(QVQtPath(folder.path(), true), &root), 0);
  QVRef<QVExploreBaseItem> held(root);
  ASSERT_EQ(engine->publish(root->guid(), 1), 0);
  ASSERT_EQ(engine->publish(QStringLiteral("ALBUM-1"), 1), 0);
  Steps unpublish({Choose("unpublishBtn")});
  BRResetSyncWorkflow::reset(nullptr);
  EXPECT_TRUE(unpublish.finished());
  EXPECT_FALSE(engine->publishedAlbums().contains(root->guid())) << "the catalogued root is taken off";
  EXPECT_TRUE(engine->publishedAlbums().contains(QStringLiteral("ALBUM-1")));

  HMDevivIzuvaraConfig::sharedInstance()->setFirstRun(false);
  Steps reset({Choose("resetBtn"), Confirm("RESET", "resetBtn")});
  BRResetSyncWorkflow::reset(nullptr);
  EXPECT_TRUE(reset.finished());
  EXPECT_TRUE(engine->publishedAlbums().isEmpty());
  EXPECT_TRUE(HMDevivIzuvaraConfig::sharedInstance()->isFirstRun());
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SyncReset, AFailingResetIsSaidOnceAndStillStartsAfresh) {
  QVStandInResults::force(QStringLiteral("QVDevivIzuvara::resetSync"), 1003);
  HMDevivIzuvaraConfig::sharedInstance()->setFirstRun(false);
  Steps reset({Choose("resetBtn"), Confirm("Reset", "resetBtn")});
  BRResetSyncWorkflow::reset(nullptr);
  EXPECT_TRUE(reset.finished());
  EXPECT_EQ(boxes, QStringList{"Reset of Zelk Cloud Sync failed. Error: 1003. See log for more information."});
  EXPECT_TRUE(HMDevivIzuvaraConfig::sharedInstance()->isFirstRun());
}

}  // namespace
