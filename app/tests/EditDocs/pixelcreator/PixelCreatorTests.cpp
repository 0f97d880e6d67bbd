// The application's pixel creator: one process-wide instance that is also the base's, and job
// lists rendered on their own thread under a progress window, stopping at the first failure.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "PCPixelCreator.h"
#include "PCStackDocCtrlr.h"
#include "QVCorePixelJob.h"
#include "QVCoreStackDocBuilder.h"

namespace {

TEST(PixelCreator, TheSharedInstanceIsOneObjectAndTheBases) {
  PCPixelCreator* first = PCPixelCreator::sharedInstance();
  EXPECT_EQ(PCPixelCreator::sharedInstance(), first);
  EXPECT_EQ(QVCorePixelCreator::sharedInstance(), first);
}

TEST(PixelCreator, AnEmptyListOpensAndClosesTheWindowAndAnswersZero) {
  EXPECT_EQ(PCPixelCreator::sharedInstance()->renderJobsWithProgressDlg({}, nullptr, QString()), 0);
  EXPECT_EQ(PCPixelCreator::sharedInstance()->renderJobWithProgressDlg(nullptr, nullptr, QString()), 1026);
}

// A job over a small photo's document (renders), or one with nothing to render (fails).
QVCorePixelJob* MakeJob(bool renders, const QString& photo) {
  auto* job = new QVCorePixelJob();
  if (!renders) return job;
  QVCoreStackDocBuilder builder;
  EXPECT_EQ(builder.loadDoc(photo), 0);
  PCStackDocCtrlr* controller = nullptr;
  EXPECT_EQ(builder.createDocCtrlr(controller), 0);
  QVCoreStackCreateImageParams params;
  job->setDocCtrlr(controller, params);
  if (controller) controller->Release();
  return job;
}

TEST(PixelCreator, AListStopsAtItsFirstFailingJobAndAnswersItsCode) {
  QTemporaryDir dir;
  const QString photo = dir.path() + "/p.jpg";
  QImage image(48, 32, QImage::Format_RGB32);
  image.fill(QColor(200, 120, 60));
  ASSERT_TRUE(image.save(photo, "JPEG"));
  const struct {
    const char* what;
    QList<bool> renders;
    int failing;  // index of the first failing job, -1 for none
  } cases[] = {{"all render", {true, true}, -1}, {"second of three fails", {true, false, true}, 1},
               {"first fails", {false, true}, 0}};
  for (const auto& c : cases) {
    QList<QVCorePixelJob*> jobs;
    for (bool renders : c.renders) jobs.append(MakeJob(renders, photo));
    const int err = PCPixelCreator::sharedInstance()->renderJobsWithProgressDlg(jobs, nullptr, "Rendering Test");
    if (c.failing < 0) {
      EXPECT_EQ(err, 0) << c.what;
    } else {
      EXPECT_NE(err, 0) << c.what;
      EXPECT_EQ(err, jobs[c.failing]->error()) << c.what;
    }
    for (int i = 0; i < jobs.size(); ++i) {
      const bool rendered = c.failing < 0 || i < c.failing;
      EXPECT_EQ(jobs[i]->pixels() != nullptr, rendered) << c.what << " job " << i;
      if (c.failing >= 0 && i > c.failing) EXPECT_EQ(jobs[i]->error(), 0) << c.what << " job " << i << " ran";
      jobs[i]->Release();
    }
  }
}

}  // namespace
