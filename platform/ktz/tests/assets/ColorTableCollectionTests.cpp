// The colour tables' collection: the ".cube" and ".3dl" files of each category, the program's
// before the user's; other files, tables over 16 MB and links out of the folder are left out.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "KTZAssetCollection.h"

namespace {

// Fills a factory and a user folder with small files, loads both as one collection and checks
// which files become items, in what order and under what names. Put sets only a file's path and
// size, so names, sizes and links decide the outcome here, not table contents.
void Put(const QString& path, qint64 size = 16) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.resize(size));
}

TEST(ColorTableCollection, TablesAreItsItemsAndNothingElse) {
  QTemporaryDir dir;
  const QString factory = dir.filePath(QStringLiteral("factory")), user = dir.filePath(QStringLiteral("user"));
  Put(factory + QStringLiteral("/LUTs/Film/Warm.cube"));
  // The upper-case suffix has to count as ".3dl".
  Put(factory + QStringLiteral("/LUTs/Film/Old.3DL"));
  Put(factory + QStringLiteral("/LUTs/Film/notes.txt"));
  // One byte over 16 MB: 16777217 bytes.
  Put(factory + QStringLiteral("/LUTs/Film/Huge.cube"), 16 * 1024 * 1024 + 1);
  Put(user + QStringLiteral("/LUTs/Mine/Swap.cube"));
  Put(dir.filePath(QStringLiteral("outside/Far.cube")));
  // The link's own name and folder would pass; only its target, outside both roots, rules it out.
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside/Far.cube")), user + QStringLiteral("/LUTs/Mine/Far.cube")));
  KTZAssetCollection* tables = new KTZAssetCollection(QStringLiteral("LUTs"), factory, user);
  // Old, Warm and Swap, out of six entries in the two folders.
  EXPECT_EQ(tables->load(), 3);
  QStringList names;
  for (const QVRef<KTZAssetItem>& item : tables->items())
    names << item->category() + QLatin1Char('/') + item->name() + (item->user() ? QStringLiteral(" (user)") : QString());
  // Old precedes Warm although it was created later.
  EXPECT_EQ(names, QStringList({"Film/Old", "Film/Warm", "Mine/Swap (user)"}));
  QVRef<KTZAssetItem> found;
  // The lower-case "swap" has to find Swap.
  EXPECT_TRUE(tables->itemWithCategoryCopy(QStringLiteral("Mine"), QStringLiteral("swap"), true, &found));
  EXPECT_TRUE(found->filePath().endsWith(QStringLiteral("/LUTs/Mine/Swap.cube")));
  tables->Release();
}

}  // namespace
