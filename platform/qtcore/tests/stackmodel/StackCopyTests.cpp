// Copies for saving and rendering on workers: settings copied, the pixel base shared; the
// builder's controllers; the shared pixel creator and its jobs.
#include <gtest/gtest.h>

#include <thread>

#include "QVCoreImage.h"
#include "QVCorePixelCreator.h"
#include "QVCorePixelJob.h"
#include "QVCoreStackDocBuilder.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "StackModelTestSupport.h"

using namespace stackmodeltest;

namespace {

// The copy is taken while the exposure is 1.0 and the original then moves to -1.0, so a copy that
// read through to its source would archive different bytes from those saved before the copy.
TEST(StackCopies, ACopyKeepsTheSettingsOfItsMomentAndSharesThePixelBase) {
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  PCStackCtrlr* stack = doc->targetStackCtrlr();
  RawFilter(stack)->setParamFloat(Key("ToneEnhancerExposure"), 1.0f);
  const QByteArray before = ArchiveOf(stack);
  PCStackDocCtrlr* copy = nullptr;
  ASSERT_EQ(doc->createCopyPC(copy), 0);
  // Holds the copied document to the end of the test; copied is a bare pointer into it, and the
  // worker archives through that pointer.
  QVRef<PCStackDocCtrlr> keep(copy);
  EXPECT_EQ(copy->copiedFrom, doc.get());
  ASSERT_EQ(copy->numLayers(), 1);
  PCStackCtrlr* copied = copy->targetStackCtrlr();
  EXPECT_NE(copied, stack);
  EXPECT_EQ(copied->pixels(), stack->pixels());
  // An edit after the copy stays out of it; the copy is archived on a worker meanwhile.
  RawFilter(stack)->setParamFloat(Key("ToneEnhancerExposure"), -1.0f);
  // The worker writes this and the test reads it only after join, so the two threads need no lock
  // around it.
  QByteArray onWorker;
  std::thread worker([&] { onWorker = ArchiveOf(copied); });
  worker.join();
  EXPECT_EQ(onWorker, before);
  EXPECT_FLOAT_EQ(RawFilter(copied)->paramFloat(Key("ToneEnhancerExposure")), 1.0f);
}

// The first half walks the builder through its refusals in order: no document, a path that does
// not exist, then a document whose cancel is already set. The second half builds a controller from
// a document and an archive.
TEST(StackCopies, TheBuilderFillsControllersAndHonoursTheCancel) {
  QVCoreStackDocBuilder builder;
  PCStackDocCtrlr* made = nullptr;
  EXPECT_EQ(builder.createDocCtrlr(made), 1026);  // nothing loaded
  EXPECT_EQ(builder.loadDoc(QStringLiteral("/nonexistent/photo.dng")), 1059);
  QVDocRef doc = QVDocCreateWithParams(_QVRect{0, 0, 64, 48}, 2, 8, 3, 1, 300, 300);
  ASSERT_NE(doc, nullptr);
  builder.setDoc(doc);
  // The test gives up its own reference at once. The builder is asked for this document again
  // further down, so it has to hold a reference of its own.
  QVDocRelease(doc);
  QVProgressRef progress = QVProgressCreate();
  // The cancel is set before any work starts, so createDocCtrlr returns 1007 and leaves made null.
  QVProgressSetCancel(progress, true);
  builder.setCancelProgress(progress);
  EXPECT_EQ(builder.createDocCtrlr(made), 1007);
  EXPECT_EQ(made, nullptr);
  QVProgressRelease(progress);
  builder.setCancelProgress(nullptr);
  // makeDocCtrlr keeps a document's settings bytes and loads them when they are an archive.
  QVRef<PCStackDocCtrlr> source = MakeDoc(64, 48);
  RawFilter(source->targetStackCtrlr())->setParamFloat(Key("ToneEnhancerWhites"), 0.3f);
  CFDataRef archive = nullptr;
  ASSERT_EQ(source->createArchive(archive), 0);
  // createArchive hands over a reference the caller must release; this wrapper does so at the end
  // of the test, after the last comparison with the bytes.
  QVQtCF::Ref<CFDataRef> keepArchive(archive);
  QVCoreStackDocCtrlr* controller = nullptr;
  ASSERT_EQ(QVCoreStackDocBuilder::makeDocCtrlr(builder.doc(), archive, QVExploreKey(), 1, false, false, true, nullptr,
                                                controller),
            0);
  QVRef<QVCoreStackDocCtrlr> keepController(controller);
  // The bytes kept are compared with the archive passed in, while the 0.3 checked below shows that
  // the same bytes were also loaded into the layer's filter.
  EXPECT_EQ(controller->settings(), Bytes(archive));
  ASSERT_EQ(controller->numLayers(), 1);
  EXPECT_FLOAT_EQ(RawFilter(controller->localImageStackCtrlr(0))->paramFloat(Key("ToneEnhancerWhites")), 0.3f);
}

// A null job and a job with neither image nor document are refused with the same code, 1026. A job
// with an image succeeds, and one with a document passes the document's own failure on.
TEST(StackCopies, ThePixelCreatorHandsOutAJobsPixels) {
  QVCorePixelCreator* creator = QVCorePixelCreator::sharedInstance();
  EXPECT_EQ(creator, QVCorePixelCreator::sharedInstance());
  EXPECT_FALSE(creator->canUseGPU());
  EXPECT_EQ(creator->renderJobSync(nullptr), 1026);
  QVRef<QVCorePixelJob> empty(new QVCorePixelJob());
  EXPECT_EQ(creator->renderJobSync(empty.get()), 1026);
  QVImageRef pixels = nullptr;
  ASSERT_EQ(QVImageCreateWithParams(_QVRect{0, 0, 8, 4}, 16, 3, &pixels), 0);
  QVRef<QVCoreImage> image(new QVCoreImage(pixels));
  QVRef<QVCorePixelJob> job(new QVCorePixelJob());
  job->setImage(image.get());
  EXPECT_EQ(creator->renderJobSync(job.get()), 0);
  // Compares the references themselves, so an equal copy of the pixels would fail here.
  EXPECT_EQ(job->pixels(), pixels);  // shared, not copied
  // A document without pixels renders to its error, and nothing is handed out.
  QVRef<PCStackDocCtrlr> doc = MakeDoc();
  QVRef<QVCorePixelJob> docJob(new QVCorePixelJob());
  docJob->setDocCtrlr(doc.get(), QVCoreStackCreateImageParams(QStringLiteral("test")));
  EXPECT_EQ(creator->renderJobSync(docJob.get()), 1026);
  EXPECT_EQ(docJob->pixels(), nullptr);
  // The job keeps the code that renderJobSync returned, so a caller holding just the job can still
  // learn why there are no pixels.
  EXPECT_EQ(docJob->error(), 1026);
  // Released last, because the comparison above needs the test's own reference to be alive.
  QVImageRelease(pixels);
}

}  // namespace
