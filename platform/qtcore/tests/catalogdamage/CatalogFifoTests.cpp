// A FIFO in the catalogue's place (no writer at its other end) never stops the start: it is set
// aside unread, like a damaged file, and a new catalogue opens; checking it answers at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

#include "QVExploreParams.h"
#include "QVExploreService.h"

namespace {

TEST(CatalogFifo, AFifoInTheCataloguesPlaceIsSetAsideUnreadAndTheStartOpens) {
  QTemporaryDir dir;
  const QString location = dir.path() + "/ExploreService";
  const QString database = location + "/Core/catalog.sqlite";
  ASSERT_TRUE(QDir().mkpath(location + "/Core"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(database).constData(), 0600), 0);
  QVExploreParams params;
  params.set(QVExploreParams::kDatastoreLocation, QVariant::fromValue(QVQtPath(location, true)));
  QVExploreService* service = QVExploreService::sharedInstance();

  bool sane = true;
  EXPECT_EQ(service->verifyDatabase(QVQtPath(database), sane), 1016) << "a FIFO is no catalogue to check";
  EXPECT_FALSE(sane);

  const auto started = std::chrono::steady_clock::now();
  bool flag = false;
  EXPECT_EQ(service->initialize(nullptr, &params, false, flag), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  struct stat info {};
  ASSERT_EQ(::lstat(QFile::encodeName(database).constData(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode)) << "a new catalogue in its place";
  const QStringList aside = QDir(location + "/Core").entryList({"catalog.sqlite.damaged-*"}, QDir::System);
  ASSERT_EQ(aside.size(), 1);
  ASSERT_EQ(::lstat(QFile::encodeName(location + "/Core/" + aside.first()).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO is kept aside as it was";
  QVExploreService::shutdown();
}

}  // namespace
