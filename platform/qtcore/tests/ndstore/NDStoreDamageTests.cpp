// A damaged edit-settings store never stops its opening: for every kind of thing at the store's
// name (a file cut short, one whose header or whole content is overwritten, an empty one, a FIFO,
// a link to a device, a folder, a link that leads nowhere, a link to a whole store, a read-only
// store in a read-only folder) the store opens, what was damaged is set aside beside itself as it
// was (never opened when no file), and every record a key walk can still read is in the new store;
// a store that cannot be reached at all is held in memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "CatalogShell.h"
#include "QVNDSettingsStore.h"
#include "QVStoreAside.h"

namespace {

constexpr int kNDStorePhotos = 300;

QString NDStoreGuid(int i) { return QStringLiteral("photo-%1").arg(i, 4, 10, QLatin1Char('0')); }

// A store of kNDStorePhotos records (each about 600 bytes, so that they fill many pages) in folder.
void NDStoreFill(const QString& folder) {
  QVNDSettingsStore store;
  ASSERT_EQ(store.open(folder), 0);
  for (int i = 0; i < kNDStorePhotos; ++i) {
    QVNDSettingsStore::Row row;
    row.data = QByteArray(600, char('a' + i % 26)) + QByteArray::number(i);
    row.usage = 1;
    row.name = QStringLiteral("edit %1").arg(i);
    ASSERT_EQ(store.write(NDStoreGuid(i), QStringLiteral("develop"), row), 0);
  }
}

// How many of the records read back whole from the store.
int NDStoreReadable(QVNDSettingsStore& store) {
  int readable = 0;
  for (int i = 0; i < kNDStorePhotos; ++i) {
    QVNDSettingsStore::Row row;
    bool found = false;
    if (store.read(NDStoreGuid(i), QStringLiteral("develop"), &row, &found) == 0 && found &&
        row.data == QByteArray(600, char('a' + i % 26)) + QByteArray::number(i))
      ++readable;
  }
  return readable;
}

mode_t NDStoreMode(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// A regular file's bytes (a FIFO or a device is never read).
QByteArray NDStoreBytes(const QString& path) {
  QFile file(path);
  return S_ISREG(NDStoreMode(path)) && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct NDStoreCase {
  const char* name;
  // Damages the whole store at path (its folder is dir, elsewhere a folder outside it).
  std::function<void(const QString& path, const QString& dir, const QString& elsewhere)> damage;
  bool recovered;
  bool notAFile;
  int atLeast;  // records read back at least
  int atMost;
  mode_t asideType;  // what the kept copy is (S_IFREG, S_IFIFO, S_IFLNK, S_IFDIR), 0 for none
};

class NDStoreDamage : public ::testing::TestWithParam<NDStoreCase> {};

TEST_P(NDStoreDamage, TheStoreOpensAndKeepsWhatCanBeRead) {
  const NDStoreCase& c = GetParam();
  QTemporaryDir dir;
  const QString folder = dir.path() + "/NDService", elsewhere = dir.path() + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  NDStoreFill(folder);
  const QString path = folder + "/" + QVNDSettingsStore::kDatabaseName;
  ASSERT_FALSE(QFile::exists(path + "-wal")) << "closed whole";
  c.damage(path, folder, elsewhere);
  const QByteArray damaged = NDStoreBytes(path);

  QVNDSettingsStore store;
  ASSERT_EQ(store.open(folder), 0);
  const QVNDSettingsStore::Recovery& found = store.recovery();
  EXPECT_EQ(found.recovered, c.recovered) << found.why.toStdString();
  EXPECT_EQ(found.notAFile, c.notAFile);
  const int readable = NDStoreReadable(store);
  EXPECT_GE(readable, c.atLeast);
  EXPECT_LE(readable, c.atMost);
  if (c.recovered) {
    EXPECT_EQ(found.photos, readable);
    EXPECT_FALSE(found.why.isEmpty());
    EXPECT_TRUE(found.keptAt.startsWith(path + ".damaged-")) << found.keptAt.toStdString();
    EXPECT_EQ(NDStoreMode(found.keptAt) & S_IFMT, c.asideType);
    if (c.asideType == S_IFREG) EXPECT_EQ(NDStoreBytes(found.keptAt), damaged) << "kept as it was";
    EXPECT_TRUE(S_ISREG(NDStoreMode(path))) << "a new store in its place";
  } else {
    EXPECT_TRUE(found.keptAt.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList({"Settings.db.damaged-*"}, QDir::AllEntries | QDir::System).isEmpty());
  }
  // The new store takes writes.
  QVNDSettingsStore::Row row;
  row.data = "new";
  EXPECT_EQ(store.write("another", "develop", row), 0);
}

const NDStoreCase kNDStoreCases[] = {
    {"CutToHalf",
     [](const QString& path, const QString&, const QString&) {
       ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() / 2));
     },
     true, false, 40, kNDStorePhotos - 40, S_IFREG},
    {"HeaderOverwritten",
     [](const QString& path, const QString&, const QString&) { Overwrite(path, 0, QByteArray(100, '\x7f')); }, true,
     false, kNDStorePhotos, kNDStorePhotos, S_IFREG},
    {"RandomBytes",
     [](const QString& path, const QString&, const QString&) {
       QByteArray noise(int(QFileInfo(path).size()), 0);
       for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 2654435761u) >> 13);
       Overwrite(path, 0, noise);
     },
     true, false, 0, 0, S_IFREG},
    {"Empty", [](const QString& path, const QString&, const QString&) { ASSERT_TRUE(QFile::resize(path, 0)); }, true,
     false, 0, 0, S_IFREG},
    {"Fifo",
     [](const QString& path, const QString&, const QString&) {
       ASSERT_TRUE(QFile::remove(path));
       ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
     },
     true, true, 0, 0, S_IFIFO},
    {"LinkToDevice",
     [](const QString& path, const QString&, const QString&) {
       ASSERT_TRUE(QFile::remove(path));
       ASSERT_TRUE(QFile::link("/dev/zero", path));
     },
     true, true, 0, 0, S_IFLNK},
    {"Folder",
     [](const QString& path, const QString&, const QString&) {
       ASSERT_TRUE(QFile::remove(path));
       ASSERT_TRUE(QDir().mkpath(path + "/inside"));
     },
     true, true, 0, 0, S_IFDIR},
    {"DanglingLink",
     [](const QString& path, const QString&, const QString& elsewhere) {
       ASSERT_TRUE(QFile::remove(path));
       ASSERT_TRUE(QFile::link(elsewhere + "/gone.db", path));
     },
     true, true, 0, 0, S_IFLNK},
    {"LinkToAWholeStore",
     [](const QString& path, const QString&, const QString& elsewhere) {
       ASSERT_TRUE(QFile::rename(path, elsewhere + "/Settings.db"));
       QFile::remove(path + ".closed");
       ASSERT_TRUE(QFile::link(elsewhere + "/Settings.db", path));
     },
     false, false, kNDStorePhotos, kNDStorePhotos, 0},
    {"ReadOnlyInAReadOnlyFolder",
     [](const QString& path, const QString& folder, const QString&) {
       ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0400), 0);
       ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
     },
     false, false, kNDStorePhotos, kNDStorePhotos, 0},
};

INSTANTIATE_TEST_SUITE_P(Kinds, NDStoreDamage, ::testing::ValuesIn(kNDStoreCases),
                         [](const ::testing::TestParamInfo<NDStoreCase>& info) { return info.param.name; });

// A link to a whole store is followed: the store opened, and written, is the file it leads to; the
// link stays.
TEST(NDStoreLink, ALinkedStoreIsTheFileItLeadsTo) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/NDService", other = dir.path() + "/disk/Settings.db";
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QDir().mkpath(dir.path() + "/disk"));
  ASSERT_TRUE(QFile::link(other, folder + "/Settings.db"));
  {
    QVNDSettingsStore made;
    ASSERT_EQ(made.open(dir.path() + "/disk"), 0);
  }
  QVNDSettingsStore store;
  ASSERT_EQ(store.open(folder), 0);
  EXPECT_EQ(store.path(), QFileInfo(other).canonicalFilePath());
  QVNDSettingsStore::Row row;
  row.data = "kept";
  ASSERT_EQ(store.write("g", "k", row), 0);
  EXPECT_TRUE(QFileInfo(folder + "/Settings.db").isSymLink());
  EXPECT_FALSE(store.recovery().recovered);
}

// A store whose folder cannot be made or looked into (here: a file stands where a folder of its
// path should) is held in memory, said so, and takes writes; the search for a free name beside it
// ends at once.
TEST(NDStoreUnreachable, AStoreThatCannotBeReachedIsHeldInMemory) {
  QTemporaryDir dir;
  QFile file(dir.path() + "/file");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString folder = dir.path() + "/file/NDService";
  EXPECT_TRUE(QVStoreAside::freeName(folder + "/Settings.db").startsWith(folder + "/Settings.db.damaged-"));
  EXPECT_TRUE(QVStoreAside::setAside(folder + "/Settings.db").isEmpty());
  QVNDSettingsStore store;
  ASSERT_EQ(store.open(folder), 0);
  EXPECT_TRUE(store.recovery().recovered);
  EXPECT_TRUE(store.recovery().inMemory);
  EXPECT_FALSE(store.recovery().why.isEmpty());
  QVNDSettingsStore::Row row;
  row.data = "held";
  ASSERT_EQ(store.write("g", "k", row), 0);
  bool found = false;
  ASSERT_EQ(store.read("g", "k", &row, &found), 0);
  EXPECT_TRUE(found);
}

}  // namespace
