// The wizard's portrait run: the first file's AI-auto settings made on the global thread pool
// while the main thread runs the progress, then a batch over every file; without faces and with.
#include "../wizard/WizardTestSupport.h"

namespace wizardtest {
namespace {

using Descs = HMPluginWizardFileDescs;

void Append(Descs& descs, const QString& path, const QString& writePath) {
  QVQtCF::Ref<CFStringRef> read(QVQtCF::createString(path));
  QVQtCF::Ref<CFStringRef> write(QVQtCF::createString(writePath));
  descs.append(read.get(), write.get());
}

using PortraitTest = WizardTest;

TEST_F(PortraitTest, ThePortraitRunWithoutFacesStillWritesTheBatch) {
  Descs files;
  QStringList outs;
  for (int i = 1; i <= 2; ++i) {
    outs << HomePath(QStringLiteral("p%1.psd").arg(i));
    Append(files, Photo(QStringLiteral("p%1.jpg").arg(i)), outs.last());
  }
  wizard->fileOptions.format = 4;
  QList<QVQtPath> paths;
  EXPECT_EQ(wizard->startBatchUseAIAutoForAllFoundFaces(files, paths), 0);
  EXPECT_EQ(Paths(paths), outs);
  EXPECT_EQ(HMStackDocBuilder::calls(), (QStringList{"loadDocLrMigration", "createDocCtrlr", "makePortraitGroup 0",
                                                     "findFaces 0", "createPresetArchive"}));
  // With a face, the first one goes into the group at position 0.
  HMStackDocBuilder::clearCalls();
  HMStackDocBuilder::setFaceFinder([] { return QList<QByteArray>{"face1", "face2"}; });
  EXPECT_EQ(wizard->startBatchUseAIAutoForAllFoundFaces(files, paths), 0);
  EXPECT_TRUE(HMStackDocBuilder::calls().contains(QStringLiteral("insertBundleAtIndex 0")));
  EXPECT_TRUE(HMSimpleBatchMgr::sCalls.last().endsWith(QStringLiteral(" 5")));  // the face's bytes
  EXPECT_FALSE(wizard->isRunning());
}

}  // namespace
}  // namespace wizardtest
