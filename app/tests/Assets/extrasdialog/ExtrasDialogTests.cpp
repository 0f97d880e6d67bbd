// The Extras Manager: files imported into the user's extras are copied (never linked, moved or
// replacing one), 0600, under a legal name; the hint picks the tab; the manager reads the extras
// again when it closes (a file may have been put beside it meanwhile) and tells a plain close.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "HMAssetMgr.h"
#include "HMAssetMgrDlg.h"
#include "ZelkTestSupport.h"

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AssetMgrDlg, ImportCopiesPrivatelyAndNeverReplaces) {
  QTemporaryDir from, to;
  ASSERT_TRUE(from.isValid() && to.isValid());
  const QString target = to.filePath(QStringLiteral("Textures/Paper"));
  Write(from.filePath(QStringLiteral("paper.png")), "new");
  Write(from.filePath(QStringLiteral(".hidden")), "dot");
  ASSERT_TRUE(QDir().mkpath(target));
  Write(target + QStringLiteral("/paper.png"), "old");
  ASSERT_TRUE(QFile::link(from.filePath(QStringLiteral("paper.png")), from.filePath(QStringLiteral("link.png"))));
  ASSERT_TRUE(QDir(from.path()).mkdir(QStringLiteral("folder.png")));

  const QStringList written = HMAssetMgrDlg::importFiles(
      target, {from.filePath(QStringLiteral("paper.png")), from.filePath(QStringLiteral("link.png")),
               from.filePath(QStringLiteral("folder.png")), from.filePath(QStringLiteral("missing.png")),
               from.filePath(QStringLiteral(".hidden")), from.filePath(QStringLiteral("paper.png"))});

  EXPECT_EQ(written,
            QStringList({QStringLiteral("paper 2.png"), QStringLiteral("_hidden"), QStringLiteral("paper 3.png")}));
  EXPECT_EQ(Read(target + QStringLiteral("/paper.png")), QByteArray("old"));
  EXPECT_EQ(Read(target + QStringLiteral("/paper 2.png")), QByteArray("new"));
  EXPECT_TRUE(QFileInfo::exists(from.filePath(QStringLiteral("paper.png"))));  // copied, not moved
  EXPECT_FALSE(QFileInfo(target + QStringLiteral("/paper 2.png")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/link.png")));
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(target + QStringLiteral("/paper 2.png")).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AssetMgrDlg, LegalNamesAndTheHintedKinds) {
  const struct {
    const char* in;
    const char* out;
  } names[] = {
      {"paper.png", "paper.png"}, {"a/b\\c.png", "a_b_c.png"}, {".profile", "_profile"}, {"x\ny", "x_y"}, {"", ""}};
  for (const auto& row : names)
    EXPECT_EQ(HMAssetMgrDlg::legalName(QString::fromUtf8(row.in)), QString::fromUtf8(row.out)) << row.in;
  const struct {
    int hint;
    KTZAssetMgr::Kind kind;
  } hints[] = {{0, KTZAssetMgr::kTextures},    {4, KTZAssetMgr::kTextures},   {7, KTZAssetMgr::kTextures},
               {3, KTZAssetMgr::kBorders},     {6, KTZAssetMgr::kBorders},    {5, KTZAssetMgr::kColorTables},
               {8, KTZAssetMgr::kColorTables}, {10, KTZAssetMgr::kSunFlares}, {11, KTZAssetMgr::kSkies},
               {-4, KTZAssetMgr::kTextures}};
  for (const auto& row : hints) EXPECT_EQ(HMAssetMgrDlg::kindForHint(row.hint), row.kind) << row.hint;
}

TEST(AssetMgrDlg, TheHintedTabListsWhatIsImported) {
  zelktest::TempHome home("zelk-assetmgrdlg");
  QTemporaryDir from;
  Write(from.filePath(QStringLiteral("frame.png")), "png");
  HMAssetMgrDlg dialog(nullptr, 6);
  auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Borders"));
  const QString root = HMAssetMgr::sharedInstance()->extrasPath(true).path();
  ASSERT_FALSE(root.isEmpty());
  EXPECT_EQ(dialog.currentFolder(), QDir(root).filePath(QStringLiteral("Borders")));
  EXPECT_FALSE(dialog.imported());
  EXPECT_EQ(dialog.importIntoCurrent({from.filePath(QStringLiteral("frame.png"))}), 1);
  EXPECT_TRUE(dialog.imported());
  auto* list = qobject_cast<QListWidget*>(tabs->currentWidget());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("frame.png"));
}

bool gImports = false;
int gHint = -1;
bool FakeRun(QWidget*, KTZAssetMgr::KTZAssetMgrUIHint hint) {
  gHint = hint;
  return gImports;
}

TEST(AssetMgrDlg, TheManagerReloadsWhenItClosesAndTellsAPlainClose) {
  HMAssetMgr* manager = HMAssetMgr::sharedInstance();
  HMAssetMgr::setDialogRunner(&FakeRun);
  int changed = 0, closed = 0;
  QObject receiver;
  QObject::connect(manager, &HMAssetMgr::assetsChanged, &receiver, [&] { ++changed; });
  QObject::connect(manager, &HMAssetMgr::assetsDlgClosed, &receiver, [&] { ++closed; });
  gImports = true;
  manager->manageAssets(nullptr, 7);
  EXPECT_EQ(gHint, 7);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(closed, 0);
  gImports = false;
  manager->manageAssets(nullptr, 6);
  EXPECT_EQ(changed, 2) << "a plain close reads the folders again too";
  EXPECT_EQ(closed, 1);
  HMAssetMgr::setDialogRunner(nullptr);
}

}  // namespace
