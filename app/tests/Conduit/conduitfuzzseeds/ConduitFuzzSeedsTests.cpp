// The conduit's fuzz target in every tree: its seeds (requests, "send_meta" bodies, cache indexes,
// file options) and a fixed set of their cuts and changed bytes replayed through it; any broken
// rule of the target aborts the test.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int SeedsRun(const QByteArray& input) {
  return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), size_t(input.size()));
}

QList<QByteArray> SeedsMade(const QString& folder) {
  const QString command =
      QStringLiteral("sh " ZELK_SOURCE_DIR "/app/tests/fuzz/make_conduit_seeds.sh '%1' >/dev/null").arg(folder);
  EXPECT_EQ(std::system(command.toUtf8().constData()), 0);
  QList<QByteArray> seeds;
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
    QFile file(folder + QLatin1Char('/') + name);
    if (file.open(QIODevice::ReadOnly)) seeds.append(file.readAll());
  }
  return seeds;
}

}  // namespace

TEST(ConduitFuzzSeeds, EachSeedOfEachReader) {
  QTemporaryDir dir;
  const QList<QByteArray> seeds = SeedsMade(dir.path());
  ASSERT_GE(seeds.size(), 20);
  int readers[4] = {0, 0, 0, 0};
  for (const QByteArray& seed : seeds) {
    ASSERT_FALSE(seed.isEmpty());
    ++readers[uint8_t(seed[0]) % 4];
    EXPECT_EQ(SeedsRun(seed), 0);
  }
  for (int count : readers) EXPECT_GT(count, 0);
}

TEST(ConduitFuzzSeeds, CutsAndChangedBytes) {
  QTemporaryDir dir;
  const QList<QByteArray> seeds = SeedsMade(dir.path());
  std::mt19937 random(169);
  for (const QByteArray& seed : seeds) {
    // Cut at a few places: inside the head, the body, the last element.
    for (qsizetype cut : {qsizetype(2), seed.size() / 3, seed.size() / 2, seed.size() - 1})
      if (cut > 0 && cut < seed.size()) SeedsRun(seed.left(cut));
    // Bytes changed at random places (the selector kept), the same ones every run.
    for (int round = 0; round < 8 && seed.size() > 1; ++round) {
      QByteArray changed = seed;
      for (int i = 0; i < 4; ++i) changed[qsizetype(1 + random() % uint32_t(seed.size() - 1))] = char(random() & 0xff);
      SeedsRun(changed);
    }
  }
}
