// The document load job run as the task manager runs it: a photo's controller built with the
// settings it is given, and a controller that holds its pixels already kept as it is.
#include <QFile>

#include <atomic>

#include "EditDocsSupport.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "PCDocLoadJob.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVQtCF.h"

namespace editdocstest {
namespace {

class DocLoadJobTest : public ServicesTest {
 protected:
  // Runs a load job of the key on the task manager and waits for its end.
  void RunJob(PCDocLoadJob* job) {
    QVRef<QVBackgroundTaskMgrJobParams> params(new QVBackgroundTaskMgrJobParams());
    params->name = QStringLiteral("load");
    std::atomic<bool> done{false};
    params->completion = [&](IQVBackgroundTaskMgrImplementation*) { done = true; };
    int id = 0;
    ASSERT_EQ(host.tasks->addJob(job, params.get(), &id), 0);
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(done);
  }
  TaskHost host;
};

TEST_F(DocLoadJobTest, APhotoOpensWithTheSettingsItIsGiven) {
  const QVExploreKey key = Photo("j.jpg", 120, 80);
  const struct {
    const char* what;
    QByteArray settings;
  } cases[] = {{"no settings", QByteArray()}, {"stored settings", QByteArray("<plist>given</plist>")}};
  for (const auto& c : cases) {
    QVRef<PCDocLoadJob> job(new PCDocLoadJob());
    job->key = key;
    job->guid = QStringLiteral("G-J");
    QVQtCF::Ref<CFDataRef> data(c.settings.isEmpty() ? nullptr : QVQtCF::createData(c.settings));
    job->setSettings(data.get());
    RunJob(job.get());
    EXPECT_EQ(job->result, 0) << c.what;
    ASSERT_NE(job->docCtrlr(), nullptr) << c.what;
    EXPECT_NE(job->doc(), nullptr) << c.what;
    EXPECT_EQ(job->docCtrlr()->globalID(), "G-J") << c.what;
    EXPECT_EQ(job->docCtrlr()->settings(), c.settings) << c.what;
    // A photo that has settings is never migrated from a host catalogue.
    EXPECT_FALSE(job->lrMigrated) << c.what;
    ASSERT_EQ(job->docCtrlr()->numLayers(), 1) << c.what;
    EXPECT_TRUE(job->docCtrlr()->layerAtIndex(0)->standsForComposite()) << c.what;
    EXPECT_FALSE(PCDocLoadJob::forcePSDToQVPhoto(job->doc())) << c.what;
  }
}

TEST_F(DocLoadJobTest, AControllerHoldingItsPixelsIsKept) {
  const QVExploreKey key = Photo("k.jpg", 90, 60);
  QVRef<PCDocLoadJob> first(new PCDocLoadJob());
  first->key = key;
  RunJob(first.get());
  ASSERT_EQ(first->result, 0);
  PCStackDocCtrlr* built = first->docCtrlr();
  ASSERT_NE(built, nullptr);
  ASSERT_TRUE(built->imageLoaded());
  QVRef<PCDocLoadJob> again(new PCDocLoadJob());
  again->key = key;
  again->setDoc(first->doc());
  again->setDocCtrlr(built);
  RunJob(again.get());
  EXPECT_EQ(again->result, 0);
  EXPECT_EQ(again->docCtrlr(), built);
  EXPECT_EQ(again->doc(), first->doc());
}

TEST_F(DocLoadJobTest, AFileThatIsGoneAnswersItsCode) {
  const QVExploreKey key = Photo("gone.jpg");
  ASSERT_TRUE(QFile::remove(photos + "/gone.jpg"));
  QVRef<PCDocLoadJob> job(new PCDocLoadJob());
  job->key = key;
  RunJob(job.get());
  EXPECT_NE(job->result, 0);
  EXPECT_EQ(job->docCtrlr(), nullptr);
}

}  // namespace
}  // namespace editdocstest
