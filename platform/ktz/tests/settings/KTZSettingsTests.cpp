// The settings store: where its file lies and with which modes, 64-bit values across a
// restart, grouped keys named by path, calls from several threads at once, writes to disk that
// block no caller, and what lies at its path when that is no store it can read.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "KTZSettings.h"
#include "KTZSettingsFile.h"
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

// The flush QSettings defers after a write runs on the store's own thread; a write made after
// one flush asks for the next, and what the last flush has not written the store's end writes.
TEST(KTZSettings, DeferredFlushesWriteEveryChangeAndTheEndWritesTheRest) {
  zelktest::TempHome home("zelk-ktz");
  int argc = 1;
  char name[] = "ktz_settings_tests";
  char* argv[] = {name, nullptr};
  std::unique_ptr<QCoreApplication> app;  // QSettings posts its flush request only to a running application
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
  std::unique_ptr<KTZSettings> store(Open());
  const QString file = store->fileName();
  auto flushedValue = [&](const char* key, int expected) {
    QCoreApplication::sendPostedEvents(store.get(), QEvent::UpdateRequest);
    for (int i = 0; i < 500 && Restarted(file, key) != QVariant(QString::number(expected)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Restarted(file, key);
  };
  store->setValue("first", 1);
  EXPECT_EQ(flushedValue("first", 1), QVariant("1"));
  EXPECT_EQ(zelktest::Mode(file.toStdString()), 0600u);
  store->setValue("second", 2);
  EXPECT_EQ(flushedValue("second", 2), QVariant("2"));
  // Writes racing the flushes; the last value reaches the file by the store's end at the latest.
  for (int i = 0; i < 50; ++i) {
    store->setValue("counter", i);
    QCoreApplication::sendPostedEvents(store.get(), QEvent::UpdateRequest);
  }
  store.reset();
  EXPECT_EQ(Restarted(file, "counter"), QVariant("49"));
  EXPECT_EQ(Restarted(file, "first"), QVariant("1"));
}

// A write of the file held on the disk: set by a test as the store's write pause, it holds the
// writing thread until Release, and says when a write reached it.
class HeldWrite {
 public:
  std::function<void()> Pause() {
    return [this] {
      std::unique_lock<std::mutex> hold(fLock);
      ++fReached;
      fChanged.notify_all();
      fChanged.wait(hold, [this] { return fReleased; });
    };
  }
  bool WaitReached(int count) {
    std::unique_lock<std::mutex> hold(fLock);
    return fChanged.wait_for(hold, std::chrono::seconds(60), [&] { return fReached >= count; });
  }
  void Release() {
    std::lock_guard<std::mutex> hold(fLock);
    fReleased = true;
    fChanged.notify_all();
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  int fReached = 0;
  bool fReleased = false;
};

// While a write of the file waits on the disk, every call of the store answers (on a loaded
// machine within a minute; a blocked call would wait for the release, which comes only after),
// the store's file is still the last complete one, and the new file beside it is private.
TEST(KTZSettings, AWriteHeldOnTheDiskBlocksNoCallAndLeavesTheLastFileWhole) {
  zelktest::TempHome home("zelk-ktz");
  std::unique_ptr<KTZSettings> store(Open());
  const QString file = store->fileName();
  store->setValue("kept", 1);
  store->setValue("gone", 1);
  store->sync();
  HeldWrite held;
  store->setWritePause(held.Pause());
  store->setValue("pending", 3);
  std::thread writer([&] { store->sync(); });
  ASSERT_TRUE(held.WaitReached(1));

  std::future<void> calls = std::async(std::launch::async, [&] {
    store->setValue("during", 2);
    store->remove("gone");
    EXPECT_EQ(store->value("kept").toInt(), 1);
    EXPECT_TRUE(store->contains("pending"));
    EXPECT_EQ(store->allKeys(), QStringList({"during", "kept", "pending"}));
  });
  const bool answered = calls.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  EXPECT_TRUE(answered) << "a call waited for the disk";
  EXPECT_EQ(Restarted(file, "kept"), QVariant("1"));
  EXPECT_EQ(Restarted(file, "gone"), QVariant("1"));
  EXPECT_FALSE(Restarted(file, "pending").isValid());
  EXPECT_EQ(zelktest::Mode((file + ".new").toStdString()), 0600u);
  EXPECT_EQ(QSettings(file + ".new", QSettings::IniFormat).value("pending"), QVariant("3"));
  held.Release();
  writer.join();
  calls.get();
  EXPECT_EQ(Restarted(file, "pending"), QVariant("3"));
  EXPECT_FALSE(QFileInfo::exists(file + ".new"));

  // The next write has what changed while the last one waited, the removal too.
  store->setWritePause(nullptr);
  store->sync();
  EXPECT_EQ(Restarted(file, "during"), QVariant("2"));
  EXPECT_FALSE(Restarted(file, "gone").isValid());
  EXPECT_EQ(zelktest::Mode(file.toStdString()), 0600u);
}

// The store's end waits for a flush still on the disk and then writes the last value.
TEST(KTZSettings, TheEndWritesTheLastValueWhileAFlushIsOnTheDisk) {
  zelktest::TempHome home("zelk-ktz");
  std::unique_ptr<KTZSettings> store(Open());
  const QString file = store->fileName();
  HeldWrite held;
  store->setWritePause(held.Pause());
  store->setValue("value", 1);
  store->requestFlush();
  ASSERT_TRUE(held.WaitReached(1));
  store->setValue("value", 2);
  held.Release();
  store.reset();
  EXPECT_EQ(Restarted(file, "value"), QVariant("2"));
  EXPECT_EQ(zelktest::Mode(file.toStdString()), 0600u);
  EXPECT_FALSE(QFileInfo::exists(file + ".new"));
}

// Waiting for the stores' flushes returns once the flush asked for is on disk, not before:
// a test changes the environment only after it (the flush thread reads it).
TEST(KTZSettings, WaitingForFlushesReturnsOnceTheAskedFlushIsOnDisk) {
  zelktest::TempHome home("zelk-ktz");
  std::unique_ptr<KTZSettings> store(Open());
  const QString file = store->fileName();
  KTZSettings::WaitForFlushes();  // nothing asked: returns at once
  HeldWrite held;
  store->setWritePause(held.Pause());
  store->setValue("value", 5);
  store->requestFlush();
  ASSERT_TRUE(held.WaitReached(1));
  std::atomic<bool> returned{false};
  std::thread waiter([&] {
    KTZSettings::WaitForFlushes();
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(returned) << "returned while the flush was held";
  held.Release();
  waiter.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(Restarted(file, "value"), QVariant("5"));
  EXPECT_FALSE(QFileInfo::exists(file + ".new"));
}

// A store nobody destroys (a singleton kept to the end of a tool) whose flush is on the disk
// when the process exits: the exit waits for that write, which completes, instead of ending
// the process under it while the statics it uses are destroyed.
TEST(KTZSettings, AnExitWaitsForTheFlushOfAStoreNobodyDestroys) {
  zelktest::TempHome home("zelk-ktz");
  QString file;
  {
    std::unique_ptr<KTZSettings> probe(Open());
    file = probe->fileName();
  }
  // Forked as it is (the child keeps this test's home); no thread of the store runs yet.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        KTZSettings* store = Open();  // never destroyed
        HeldWrite* held = new HeldWrite;
        store->setWritePause([held, pause = held->Pause()] {
          std::thread([held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            held->Release();
          }).detach();
          pause();
        });
        store->setValue("left", 7);
        store->requestFlush();
        if (!held->WaitReached(1)) std::_Exit(3);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Restarted(file, "left"), QVariant("7"));
  EXPECT_FALSE(QFileInfo::exists(file + ".new"));
}

// A file another process wrote since this one last wrote it keeps that process's keys: the
// write merges instead of writing its own copy over it.
TEST(KTZSettings, AWriteKeepsTheKeysAnotherProcessWroteSince) {
  zelktest::TempHome home("zelk-ktz");
  std::unique_ptr<KTZSettings> store(Open());
  const QString file = store->fileName();
  store->setValue("ours", 1);
  store->sync();
  {
    QTemporaryDir folder;
    const QString theirs = folder.path() + "/theirs.conf";
    QFile::copy(file, theirs);
    QSettings other(theirs, QSettings::IniFormat);
    other.setValue("theirs", 5);
    other.sync();
    ASSERT_EQ(::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(file).constData()), 0);
  }
  store->setValue("later", 2);
  store->sync();
  EXPECT_EQ(Restarted(file, "ours"), QVariant("1"));
  EXPECT_EQ(Restarted(file, "theirs"), QVariant("5"));
  EXPECT_EQ(Restarted(file, "later"), QVariant("2"));
  EXPECT_EQ(zelktest::Mode(file.toStdString()), 0600u);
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

// The entries of folder whose name starts with prefix.
std::vector<std::string> EntriesStarting(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& name : zelktest::Entries(folder))
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  return out;
}

// Runs work; should that hang on a FIFO, a writer is opened on the FIFO after 20 s to let the
// reader go. Whether it hung.
bool Hangs(const std::string& fifo, const std::function<void()>& work) {
  std::mutex lock;
  std::condition_variable done;
  bool finished = false, hung = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> hold(lock);
    if (done.wait_for(hold, std::chrono::seconds(20), [&] { return finished; })) return;
    hung = true;
    int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  });
  work();
  {
    std::lock_guard<std::mutex> hold(lock);
    finished = true;
  }
  done.notify_one();
  watchdog.join();
  return hung;
}

TEST(KTZSettings, WhatIsNoStoreIsKeptAsideNeverReadNorWrittenThrough) {
  struct Case {
    const char* what;
    const char* at;  // where, below the config home ("" for the store itself)
    std::function<void(const std::string& path, const std::string& victim)> make;
    mode_t kind;
  } cases[] = {
      {"a link to a store elsewhere", "",
       [](const std::string& path, const std::string& victim) { ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0); },
       S_IFLNK},
      {"a FIFO", "", [](const std::string& path, const std::string&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       S_IFIFO},
      {"a FIFO as the organisation's shared store", "tesquali.com.conf",
       [](const std::string& path, const std::string&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, S_IFIFO},
      {"a FIFO as the store's lock file", "tesquali.com/Probe2023.conf.lock",
       [](const std::string& path, const std::string&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, S_IFIFO},
      {"a folder", "", [](const std::string& path, const std::string&) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); },
       S_IFDIR},
      {"a file past the size of any store", "",
       [](const std::string& path, const std::string&) {
         zelktest::WriteFile(path, "[General]\nold=1\n");
         ASSERT_EQ(truncate(path.c_str(), KTZSettingsFile::kMaxStoreBytes + 1), 0);
       },
       S_IFREG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zelktest::TempHome home("zelk-ktz");
    const std::string config = home.Path() + "/.config";
    const std::string store = config + "/tesquali.com/Probe2023.conf";
    const std::string path = *c.at ? config + "/" + c.at : store;
    const std::string victim = home.Path() + "/elsewhere.conf";
    const std::string victimText = "[General]\nold=1\n";
    zelktest::WriteFile(victim, victimText);
    ASSERT_EQ(QDir().mkpath(QString::fromStdString(config + "/tesquali.com")), true);
    c.make(path, victim);

    zelktest::LogCapture log;
    std::unique_ptr<KTZSettings> settings;
    EXPECT_FALSE(Hangs(path, [&] { settings.reset(Open()); }));
    EXPECT_EQ(settings->fileName().toStdString(), store);
    EXPECT_TRUE(settings->allKeys().isEmpty());
    settings->setValue("fresh", 7);
    EXPECT_FALSE(Hangs(path, [&] { settings.reset(); }));

    struct stat st;
    ASSERT_EQ(lstat(store.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "a store of its own at its own path";
    EXPECT_NE(zelktest::ReadFile(store).find("fresh=7"), std::string::npos);
    EXPECT_EQ(zelktest::ReadFile(victim), victimText) << "never written through";
    const size_t slash = path.rfind('/');
    const std::vector<std::string> aside = EntriesStarting(path.substr(0, slash), path.substr(slash + 1) + ".damaged-");
    ASSERT_EQ(aside.size(), 1u);
    ASSERT_EQ(lstat((path.substr(0, slash + 1) + aside[0]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.kind) << "the very thing, moved";
    EXPECT_EQ(log.Count("kept aside"), 1);
  }
}

TEST(KTZSettings, AStoreThatCannotBeReadIsKeptAsideBeforeItIsWrittenOver) {
  zelktest::TempHome home("zelk-ktz");
  const std::string folder = home.Path() + "/.config/tesquali.com";
  const std::string store = folder + "/Probe2023.conf";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
  std::string noise;
  for (uint8_t byte : zelktest::Pattern<uint8_t>(64 * 1024, 36)) noise.push_back(static_cast<char>(byte));
  zelktest::WriteFile(store, noise);

  zelktest::LogCapture log;
  {
    // Only read: the store stays as it is and nothing is kept aside.
    std::unique_ptr<KTZSettings> settings(Open());
    EXPECT_EQ(settings->status(), QSettings::FormatError);
  }
  EXPECT_EQ(zelktest::ReadFile(store), noise);
  EXPECT_TRUE(EntriesStarting(folder, "Probe2023.conf.damaged-").empty());

  std::unique_ptr<KTZSettings> settings(Open());
  settings->setValue("fresh", 7);
  settings->sync();
  settings->setValue("again", 8);
  settings->sync();
  const std::vector<std::string> aside = EntriesStarting(folder, "Probe2023.conf.damaged-");
  ASSERT_EQ(aside.size(), 1u) << "kept once" << log.All();
  EXPECT_EQ(zelktest::ReadFile(folder + "/" + aside[0]), noise);
  EXPECT_NE(zelktest::ReadFile(store).find("again=8"), std::string::npos);
  EXPECT_EQ(log.Count("kept aside"), 1);
}

}  // namespace
