// The create versions command: names numbered after the source's base name (past names taken by
// versions or by files beside the photo), a version of a version under the same original, the
// source's settings copied as the version's own, none for a photo without settings, undo
// removing the versions.
#include <gtest/gtest.h>

#include <QFile>

#include "HMUndoCmdCreateVersion.h"
#include "KTZUndoStack.h"
#include "QVExploreItemLocker.h"
#include "QVExploreVersion.h"
#include "SettingsCmdsSupport.h"

using namespace settingscmdstest;

namespace {

class Versions : public editdocstest::ServicesTest {
 protected:
  // Makes one version of the source; its key (invalid when none was made).
  QVExploreKey MakeVersion(const QVExploreKey& source, KTZUndoStack& history, const QList<CFDataRef>& archives = {}) {
    auto* command = new HMUndoCmdCreateVersion({source}, archives, QVExploreKey(), nullptr, {});
    EXPECT_TRUE(command->preflight(nullptr));
    history.pushCommand(command);
    EXPECT_EQ(command->result(), 0);
    return command->createdKeys().value(0);
  }
  QVRef<QVExploreVersion> Read(const QVExploreKey& key) {
    QVExploreBaseItem* read = nullptr;
    QVExploreService::sharedInstance()->readCopy(key, 0, &read);
    if (!dynamic_cast<QVExploreVersion*>(read)) {
      if (read) read->Release();
      return QVRef<QVExploreVersion>();
    }
    return QVRef<QVExploreVersion>(static_cast<QVExploreVersion*>(read));
  }
  QString NameOf(const QVExploreKey& key) {
    QVRef<QVExploreVersion> version = Read(key);
    return version ? version->name() : QString();
  }
};

TEST(VersionNumbers, TheNumberFollowsTheSourcesBaseName) {
  struct Case {
    const char* source;
    const char* version;
    int code;
    int number;
  } cases[] = {{"IMG_0001.CR3", "IMG_0001v12.CR3", 0, 12},  {"IMG_0001.CR3", "IMG_0001-editv3.CR3", 0, 3},
               {"IMG_0001.CR3", "IMG_0001v1v4.CR3", 0, 1},  {"IMG_0001.CR3", "IMG_0001.CR3", 1078, 0},
               {"IMG_0001.CR3", "img_0001v2.CR3", 1078, -1}, {"IMG_0001.CR3", "IMG_0001copy.CR3", 1078, 0},
               {"", "IMG_0001v1.CR3", 1005, -1}};
  for (const Case& c : cases) {
    int number = 99;
    EXPECT_EQ(HMUndoCmdCreateVersion::getVersionForSource(c.source, c.version, number), c.code) << c.version;
    EXPECT_EQ(number, c.number) << c.version;
  }
}

TEST_F(Versions, NamesNumberOnAndAVersionOfAVersionKeepsTheOriginal) {
  const QVExploreKey photo = Photo("IMG_0001.jpg");
  const QString original = GuidOf(photo);
  KTZUndoStack history;
  history.setUndoLimit(0);
  const QVExploreKey first = MakeVersion(photo, history);
  EXPECT_EQ(history.undoText(), QStringLiteral("Create Version"));
  EXPECT_EQ(NameOf(first), QStringLiteral("IMG_0001v1.jpg"));
  // A file beside the photo takes the next name: the number moves on past it.
  ASSERT_TRUE(QFile(photos + "/IMG_0001.jpg").copy(photos + "/IMG_0001v2.jpg"));
  const QVExploreKey second = MakeVersion(photo, history);
  EXPECT_EQ(NameOf(second), QStringLiteral("IMG_0001v3.jpg"));
  const QVExploreKey ofVersion = MakeVersion(first, history);
  EXPECT_EQ(NameOf(ofVersion), QStringLiteral("IMG_0001v1v1.jpg"));
  for (const QVExploreKey& key : {first, second, ofVersion}) EXPECT_EQ(Read(key)->original(), original);
  // The versions lie under their original, in name order.
  QList<QVExploreKey> children;
  ASSERT_EQ(QVExploreService::sharedInstance()->getChildren(photo, &children), 0);
  EXPECT_EQ(children, (QList<QVExploreKey>{first, ofVersion, second}));
}

TEST_F(Versions, SettingsAreCopiedAsTheVersionsOwnOrNotAtAll) {
  const QVExploreKey edited = Photo("edited.jpg"), plain = Photo("plain.jpg");
  const QByteArray settings = MakeSettings({0.5f, 0.25f, true});
  StoreSettings(GuidOf(edited), settings);
  KTZUndoStack history;
  history.setUndoLimit(0);
  const QVExploreKey version = MakeVersion(edited, history);
  const QByteArray copied = StoredSettings(GuidOf(version));
  ASSERT_FALSE(copied.isEmpty());
  EXPECT_NE(copied, settings);  // made unique
  const Edits got = ReadSettings(copied);
  EXPECT_FLOAT_EQ(got.vibrance, 0.5f);
  EXPECT_FLOAT_EQ(got.curveOpacity, 0.25f);
  EXPECT_TRUE(got.cropped);
  // A photo without settings gets a version without settings.
  const QVExploreKey bare = MakeVersion(plain, history);
  ASSERT_TRUE(bare.isValid());
  EXPECT_TRUE(StoredSettings(GuidOf(bare)).isEmpty());
  // An archive handed in (the open document's) takes the place of the stored settings.
  const QByteArray open = MakeSettings({-0.4f, 0, false});
  QVQtCF::Ref<CFDataRef> archive(QVQtCF::createData(open));
  const QVExploreKey fromOpen = MakeVersion(edited, history, {archive.get()});
  EXPECT_FLOAT_EQ(ReadSettings(StoredSettings(GuidOf(fromOpen))).vibrance, -0.4f);
  // The version carries its source's frame.
  QVRef<QVExploreVersion> read = Read(version);
  QVExploreItemLocker lock(read.get());
  EXPECT_EQ(read->width(), 64);
  EXPECT_EQ(read->height(), 48);
}

TEST_F(Versions, UndoRemovesTheVersionsAndRedoMakesThemAgain) {
  const QVExploreKey a = Photo("a.jpg"), b = Photo("b.jpg");
  KTZUndoStack history;
  auto* command = new HMUndoCmdCreateVersion({a, b}, {}, QVExploreKey(), nullptr, {});
  ASSERT_TRUE(command->preflight(nullptr));
  history.pushCommand(command);
  const QList<QVExploreKey> made = command->createdKeys();
  ASSERT_EQ(made.size(), 2);
  history.undo();
  EXPECT_TRUE(command->createdKeys().isEmpty());
  for (const QVExploreKey& key : made) EXPECT_FALSE(Read(key));
  QList<QVExploreKey> children;
  ASSERT_EQ(QVExploreService::sharedInstance()->getChildren(a, &children), 0);
  EXPECT_TRUE(children.isEmpty());
  history.redo();
  ASSERT_EQ(command->createdKeys().size(), 2);
  EXPECT_EQ(NameOf(command->createdKeys()[0]), QStringLiteral("av1.jpg"));
}

}  // namespace
