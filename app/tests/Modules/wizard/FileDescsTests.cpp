// The file descriptions of a run and their queue: paths kept as given, the write path only when
// there is one, shared entries between copies with their reference counts, and the look-up.
#include <gtest/gtest.h>

#include "HMPluginWizardFileDesc.h"
#include "HMPluginWizardFileDescs.h"
#include "QVQtCF.h"

namespace {

void AppendDesc(HMPluginWizardFileDescs& descs, const char* path, const char* writePath = nullptr) {
  QVQtCF::Ref<CFStringRef> read(QVQtCF::createString(QString::fromLatin1(path)));
  QVQtCF::Ref<CFStringRef> write(writePath ? QVQtCF::createString(QString::fromLatin1(writePath)) : nullptr);
  descs.append(read.get(), write.get());
}

TEST(WizardFileDescs, PathsAndWritePathsInQueueOrder) {
  HMPluginWizardFileDescs descs;
  AppendDesc(descs, "/p/a.jpg", "/out/a.psd");
  AppendDesc(descs, "/p/b.jpg");
  AppendDesc(descs, "/p/a.jpg", "/out/second.psd");
  ASSERT_EQ(descs.size(), 3);
  EXPECT_EQ(descs.paths(), (QList<QVQtPath>{QVQtPath("/p/a.jpg"), QVQtPath("/p/b.jpg"), QVQtPath("/p/a.jpg")}));
  EXPECT_EQ(descs.writePaths(), (QList<QVQtPath>{QVQtPath("/out/a.psd"), QVQtPath(), QVQtPath("/out/second.psd")}));
  // The first entry with an equal read path.
  QVQtPath a("/p/a.jpg");
  ASSERT_NE(descs.descWithPath(a), nullptr);
  EXPECT_EQ(descs.descWithPath(a), descs.at(0));
  QVQtPath none("/p/c.jpg");
  EXPECT_EQ(descs.descWithPath(none), nullptr);
  // A write path keeps the text the peer sent, for the checks before a save.
  HMPluginWizardFileDesc* desc = descs.at(0);
  desc->setWritePath(nullptr);  // ignored
  EXPECT_EQ(desc->writePath, QVQtPath("/out/a.psd"));
  QVQtCF::Ref<CFStringRef> climbing(QVQtCF::createString(QStringLiteral("/out/x/../y.psd")));
  desc->setWritePath(climbing.get());
  EXPECT_EQ(desc->writePathText(), QStringLiteral("/out/x/../y.psd"));
}

TEST(WizardFileDescs, CopiesShareEntriesAndEveryRemovalReleases) {
  auto* desc = new HMPluginWizardFileDesc;  // one reference: this test's
  QVQtCF::Ref<CFStringRef> path(QVQtCF::createString(QStringLiteral("/p/a.jpg")));
  desc->setPath(path.get());
  {
    HMPluginWizardFileDescs first;
    first.append(desc);
    AppendDesc(first, "/p/b.jpg");
    EXPECT_EQ(desc->RefCount(), 2);
    {
      HMPluginWizardFileDescs copy(first);
      EXPECT_EQ(copy.at(0), desc);
      EXPECT_EQ(desc->RefCount(), 3);
      HMPluginWizardFileDescs assigned;
      AppendDesc(assigned, "/p/other.jpg");
      assigned = copy;
      EXPECT_EQ(desc->RefCount(), 4);
      HMPluginWizardFileDescs& same = assigned;
      assigned = same;  // itself: nothing changes
      EXPECT_EQ(desc->RefCount(), 4);
      assigned.pop_front();
      EXPECT_EQ(desc->RefCount(), 3);
      EXPECT_EQ(assigned.size(), 1);
    }
    // The copies are gone; the first queue's entries are intact.
    EXPECT_EQ(desc->RefCount(), 2);
    EXPECT_EQ(first.size(), 2);
    EXPECT_EQ(first.at(1)->path, QVQtPath("/p/b.jpg"));
    first.clear();
    EXPECT_EQ(desc->RefCount(), 1);
    EXPECT_TRUE(first.isEmpty());
    first.pop_front();  // empty: nothing
  }
  EXPECT_EQ(desc->RefCount(), 1);
  desc->Release();
}

}  // namespace
