// The settings store: where its file lies and with which modes, 64-bit values across a
// restart, grouped keys named by path, and calls from several threads at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <thread>
#include <vector>

#include "KTZSettings.h"
#include "ZelkTestSupport.h"

namespace {

KTZSettings* Open() {
  return new KTZSettings(QSettings::NativeFormat, QSettings::UserScope, "tesquali.com", "Probe2023");
}

// The value as a new process reads it from the file (QSettings shares a cache per file
// inside one process, so a copy is read).
QVariant Restarted(const QString& file, const QString& key) {
  QTemporaryDir folder;
  QString copy = folder.path() + "/copy.conf";
  QFile::copy(file, copy);
  return QSettings(copy, QSettings::IniFormat).value(key);
}

TEST(KTZSettings, FileLiesBelowTheConfigHomeAndIsPrivate) {
  zelktest::TempHome home("zelk-ktz");
  std::unique_ptr<KTZSettings> store(Open());
  EXPECT_EQ(store->fileName().toStdString(), home.Path() + "/.config/tesquali.com/Probe2023.conf");
  EXPECT_EQ(zelktest::Mode(home.Path() + "/.config/tesquali.com"), 0700u);
  EXPECT_FALSE(QFileInfo::exists(store->fileName()));
  store->setValue("a", 1);
  store->sync();
  EXPECT_EQ(zelktest::Mode(store->fileName().toStdString()), 0600u);
  store->setValue("b", 2);
  store->sync();
  EXPECT_EQ(zelktest::Mode(store->fileName().toStdString()), 0600u);
  EXPECT_TRUE(store->contains("a"));
  store->remove("a");
  EXPECT_FALSE(store->contains("a"));
  EXPECT_EQ(store->allKeys(), QStringList({"b"}));
}

TEST(KTZSettings, SixtyFourBitValuesSurviveARestart) {
  zelktest::TempHome home("zelk-ktz");
  std::unique_ptr<KTZSettings> store(Open());
  struct Case {
    QVariant written;
    quint64 bits;
  };
  const Case cases[] = {
      {QVariant(quint64(0xffffffffffffffffull)), 0xffffffffffffffffull},
      {QVariant(quint64(0x8000000000000000ull)), 0x8000000000000000ull},
      {QVariant(qint64(-1)), 0xffffffffffffffffull},
      {QVariant(quint64(42)), 42},
      {QVariant(QString("18446744073709551615")), 0xffffffffffffffffull},
  };
  int i = 0;
  for (const Case& c : cases) store->setValue(QString("k%1").arg(i++), c.written);
  store->sync();
  i = 0;
  for (const Case& c : cases) {
    QString key = QString("k%1").arg(i++);
    bool ok = false;
    EXPECT_EQ(KTZSettings::UInt64(store->value(key), &ok), c.bits) << key.toStdString();
    EXPECT_TRUE(ok);
    EXPECT_EQ(KTZSettings::UInt64(Restarted(store->fileName(), key), &ok), c.bits) << key.toStdString();
    EXPECT_TRUE(ok);
  }
  bool ok = true;
  EXPECT_EQ(KTZSettings::UInt64(QVariant("nothing"), &ok), 0u);
  EXPECT_FALSE(ok);
}

TEST(KTZSettings, GroupedKeysMatchTheGroupForm) {
  zelktest::TempHome home("zelk-ktz");
  std::unique_ptr<KTZSettings> byPath(Open());
  byPath->setValue("MapView/DefaultMapZoomFactor", 10);
  byPath->setValue("UpdateV2/LastPubDate", "Tue");
  byPath->setValue("Top", true);
  byPath->sync();
  QString pathForm = zelktest::ReadFile(byPath->fileName().toStdString()).c_str();
  byPath.reset();

  zelktest::TempHome other("zelk-ktz");
  std::unique_ptr<KTZSettings> byGroup(Open());
  byGroup->beginGroup("MapView");
  byGroup->QSettings::setValue("DefaultMapZoomFactor", 10);
  byGroup->endGroup();
  byGroup->beginGroup("UpdateV2");
  byGroup->QSettings::setValue("LastPubDate", "Tue");
  byGroup->endGroup();
  byGroup->setValue("Top", true);
  byGroup->sync();
  EXPECT_EQ(QString(zelktest::ReadFile(byGroup->fileName().toStdString()).c_str()), pathForm);
}

TEST(KTZSettings, ReadsAndWritesFromSeveralThreads) {
  zelktest::TempHome home("zelk-ktz");
  std::unique_ptr<KTZSettings> store(Open());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&store, t] {
      for (int i = 0; i < 200; ++i) {
        store->setValue(QString("t%1/k%2").arg(t).arg(i % 10), i);
        store->value(QString("t%1/k%2").arg((t + 1) % 4).arg(i % 10));
        if (i % 50 == 0) store->sync();
      }
    });
  for (std::thread& thread : threads) thread.join();
  store->sync();
  EXPECT_EQ(store->allKeys().size(), 40);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(store->value(QString("t%1/k9").arg(t)).toInt(), 199);
}

TEST(KTZSettings, WriteObserverSeesEveryKeyInOrder) {
  zelktest::TempHome home("zelk-ktz");
  std::unique_ptr<KTZSettings> store(Open());
  QStringList keys;
  store->setWriteObserver([&keys](const QString& key) { keys << key; });
  store->setValue("b", 1);
  store->setValue("a", 2);
  EXPECT_EQ(keys, QStringList({"b", "a"}));
}

}  // namespace
