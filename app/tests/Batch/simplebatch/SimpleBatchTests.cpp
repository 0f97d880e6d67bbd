// The simple batch: a develop preset rendered into each host file's result (written where the
// host asks, in the host's order; a file that does not open left out), a resize preset through
// the resize stack at its size, an empty list answered at once, and a cancel stopping the files
// not begun.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>

#include "DevelopPresetSupport.h"
#include "GDBundleDocumentSize.h"
#include "GDStackSettings.h"
#include "HMConduitFileOptions.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMPluginWizard.h"
#include "HMPluginWizardFileDescs.h"
#include "HMSimpleBatchMgr.h"
#include "HMSimpleBatchResult.h"
#include "QVQtCF.h"

namespace {

// Runs the batch manager over small grey JPEGs and judges it by the files it writes, through their
// brightness or their size. File paints a picture and adds its input and output paths to the
// host's list; the manager is built with a writer function, and applyPresetCopy takes the list,
// module ID, settings and options. It hands back a result object, which each test puts into a
// QVRef. MeanLevel gives -1 for a picture that cannot be read, so a missing output fails a
// brightness check instead of passing it.
double MeanLevel(const QString& path) {
  QImage image(path);
  if (image.isNull()) return -1;
  double sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, y));
  return sum / (double(image.width()) * image.height());
}

class SimpleBatch : public ::testing::Test {
 protected:
  // The host configuration is shared by the process, so it is initialized once, before the first
  // batch.
  static void SetUpTestSuite() { ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0); }
  void SetUp() override {
    ASSERT_TRUE(fDir.isValid());
    fOptions.format = 2;
  }
  // A grey JPEG and its result's path in the host's list.
  void File(const QString& name, const QString& out, int width = 400, int height = 300) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(90, 90, 90));
    // With no format named, Qt picks it from the file's suffix, so the name has to end in .jpg.
    ASSERT_TRUE(image.save(fDir.path() + "/" + name, nullptr, 92));
    QVQtCF::Ref<CFStringRef> in(QVQtCF::createString(fDir.path() + "/" + name));
    QVQtCF::Ref<CFStringRef> to(QVQtCF::createString(fDir.path() + "/" + out));
    fFiles.append(in.get(), to.get());
  }
  QTemporaryDir fDir;
  HMPluginWizardFileDescs fFiles;
  HMConduitFileOptions fOptions;
};

TEST_F(SimpleBatch, ADevelopPresetIsRenderedIntoEachResult) {
  File("a.jpg", "a_out.jpg");
  File("b.jpg", "b_out.jpg");
  // Never written to disk, and listed between b and c: c's result shows that the batch carries on
  // past a file it cannot open, and the call still returns 0.
  QVQtCF::Ref<CFStringRef> gone(QVQtCF::createString(fDir.path() + "/gone.jpg"));
  QVQtCF::Ref<CFStringRef> goneOut(QVQtCF::createString(fDir.path() + "/gone_out.jpg"));
  fFiles.append(gone.get(), goneOut.get());
  File("c.jpg", "c_out.jpg");
  HMSimpleBatchMgr batch(&HMPluginWizard::writeResult);
  ASSERT_EQ(batch.initialize(nullptr), 0);
  QVQtCF::Ref<CFDataRef> preset(QVQtCF::createData(apptest::ExposurePreset(1.0)));
  HMSimpleBatchResult* result = nullptr;
  ASSERT_EQ(batch.applyPresetCopy(fFiles, HMConstants::kQVKTZPluginIDProcess, preset.get(), fOptions, result), 0);
  QVRef<HMSimpleBatchResult> held(result);
  QStringList written;
  for (const QVQtPath& path : result->outputFiles()) written << QFileInfo(path.path()).fileName();
  EXPECT_EQ(written, (QStringList{"a_out.jpg", "b_out.jpg", "c_out.jpg"}));
  // A grey of 90 has to come out above about 105. The margin of 15 is wider than what JPEG
  // compression alone shifts on a flat picture, so an unchanged copy fails.
  for (const char* name : {"a", "b", "c"})
    EXPECT_GT(MeanLevel(fDir.path() + "/" + name + "_out.jpg"), MeanLevel(fDir.path() + "/" + name + ".jpg") + 15)
        << name << ": the preset is rendered, not only kept";
}

TEST_F(SimpleBatch, AResizePresetGoesThroughTheResizeStack) {
  File("a.jpg", "a_small.jpg", 600, 400);
  GDBundleDocumentSize bundle;
  bundle.setBaseSize(600, 400);
  GDBundleDocumentSize::ResizeData data = bundle.resizeData();
  data.type = kGDResizeLongEdge;
  // The long edge goes from 600 to 300, and the short one follows in proportion: 400 * 300 / 600 =
  // 200.
  data.width = 300;
  data.units = kDimPixels;
  bundle.setResizeData(data);
  CFDataRef archive = GDStackSettings::createArchive(bundle);
  HMSimpleBatchMgr batch(&HMPluginWizard::writeResult);
  HMSimpleBatchResult* result = nullptr;
  ASSERT_EQ(batch.applyPresetCopy(fFiles, HMConstants::kQVKTZPluginIDResize, archive, fOptions, result), 0);
  // The archive is a plain reference owned by the test, released only after the batch has
  // returned.
  CFRelease(archive);
  QVRef<HMSimpleBatchResult> held(result);
  ASSERT_EQ(result->outputFiles().size(), 1);
  EXPECT_EQ(QImage(fDir.path() + "/a_small.jpg").size(), QSize(300, 200));
}

TEST_F(SimpleBatch, AnEmptyListAndACancel) {
  HMSimpleBatchMgr empty(&HMPluginWizard::writeResult);
  HMSimpleBatchResult* none = nullptr;
  // A result object is handed back even with nothing to do; the check below uses it without a null
  // test.
  ASSERT_EQ(empty.applyPresetCopy(fFiles, HMConstants::kQVKTZPluginIDProcess, nullptr, fOptions, none), 0);
  QVRef<HMSimpleBatchResult> heldNone(none);
  EXPECT_TRUE(none->outputFiles().isEmpty());
  for (int i = 0; i < 24; ++i) File(QStringLiteral("p%1.jpg").arg(i), QStringLiteral("p%1_out.jpg").arg(i), 64, 48);
  // Atomic, so that the count holds if the writer is called from several threads.
  std::atomic<int> writes{0};
  // The writer needs the manager that is itself built with the writer, so it goes through this
  // pointer, which must be set before the batch starts.
  HMSimpleBatchMgr* running = nullptr;
  HMSimpleBatchMgr batch([&](QVCoreStackDocCtrlr* controller, const QVQtPath& read, const QString& to,
                             const QVQtPath& hdr, const HMConduitFileOptions& options, KTZHost* host, QVQtPath& out) {
    // The host cancels while the first file is written.
    if (writes.fetch_add(1) == 0) running->externalCancel();
    // The call that cancels still writes its own file: a cancel does not break off one already
    // begun.
    return HMPluginWizard::writeResult(controller, read, to, hdr, options, host, out);
  });
  running = &batch;
  HMSimpleBatchResult* result = nullptr;
  // A cancelled batch returns 1007 and still hands back its partial result. EXPECT, not ASSERT,
  // lets the test go on and take hold of it.
  EXPECT_EQ(batch.applyPresetCopy(fFiles, HMConstants::kQVKTZPluginIDProcess, nullptr, fOptions, result), 1007);
  QVRef<HMSimpleBatchResult> held(result);
  // No exact count is asked, since other files may already be under way when the cancel arrives.
  EXPECT_LT(result->outputFiles().size(), 24);
  EXPECT_EQ(result->error(), 1007);
}

}  // namespace
