// The default content installer, forced as the sandboxed build runs it: the archive unpacked
// through the core (its entries that would leave the target refused), the samples copied without
// replacing the user's files, and the archive's time stored only after a whole unpacking, so an
// unchanged archive is not installed twice and a failed one is tried again.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "CBaseZipWriter.h"
#include "HMDefaultPresets.h"
#include "HMSettings.h"
#include "QVProduct.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZelkTestSupport.h"

namespace {

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString SharedFamily() {
  CFURLRef url = nullptr;
  EXPECT_EQ(QVProductGetZarvoUrlCopy(false, false, &url), 0);
  QVQtCF::Ref<CFURLRef> held(url);
  return QVQtPathUtils::pathFromURL(url);
}

// A zip of the given entries (name, bytes), written with the core's writer.
void Zip(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
  QVRef<QVZipArchive> zip(new QVZipArchive());
  ASSERT_TRUE(zip->openArchive(QVQtCF::Ref<CFStringRef>(QVQtCF::createString(path)).get(), true));
  for (const auto& [name, bytes] : entries)
    ASSERT_EQ(zip->addToArchive(QVQtCF::Ref<CFStringRef>(QVQtCF::createString(name)).get(), bytes.constData(), bytes.size()), 0)
        << qPrintable(name);
  ASSERT_EQ(zip->closeArchive(), 0);
}

TEST(DefaultContent, TheArchiveIsUnpackedOnceAndItsTimeStoredOnlyWhenWhole) {
  zelktest::TempHome home("zelk-defaultcontent");
  QTemporaryDir resources;
  HMDefaultPresets::setResourcesFolderForTesting(resources.path());
  const QString family = QFileInfo(SharedFamily()).fileName();
  const QString archive = resources.filePath(QStringLiteral("DevContent.zip"));
  Zip(archive, {{family + QStringLiteral("/Presets/Looks/Warm.qvpreset"), "warm"},
                {family + QStringLiteral("/Borders/Film/edge.png"), "edge"}});
  HMSettings::sharedInstance()->setDefaultSettingsDate(QString());

  HMDefaultPresets first;
  EXPECT_EQ(first.update(), 0);
  EXPECT_EQ(first.extractResult(), 0);
  EXPECT_EQ(Bytes(SharedFamily() + QStringLiteral("/Presets/Looks/Warm.qvpreset")), "warm");
  EXPECT_EQ(Bytes(SharedFamily() + QStringLiteral("/Borders/Film/edge.png")), "edge");
  const QString stamp = QFileInfo(archive).fileTime(QFileDevice::FileModificationTime).toString(Qt::TextDate);
  EXPECT_EQ(HMSettings::sharedInstance()->defaultSettingsDate(), stamp);

  // The same archive again: nothing is installed (a file changed since stays as it is).
  Write(SharedFamily() + QStringLiteral("/Borders/Film/edge.png"), "mine");
  HMDefaultPresets again;
  EXPECT_EQ(again.update(), 0);
  EXPECT_EQ(Bytes(SharedFamily() + QStringLiteral("/Borders/Film/edge.png")), "mine");

  // A damaged archive of another time: not stored, so the next start tries again.
  HMSettings::sharedInstance()->setDefaultSettingsDate(QStringLiteral("an older one"));
  Write(archive, "not a zip");
  HMDefaultPresets damaged;
  EXPECT_EQ(damaged.update(), 0);
  EXPECT_NE(damaged.extractResult(), 0);
  EXPECT_EQ(HMSettings::sharedInstance()->defaultSettingsDate(), QStringLiteral("an older one"));

  // No archive: nothing happens.
  QFile::remove(archive);
  HMDefaultPresets none;
  EXPECT_EQ(none.update(), 0);
  EXPECT_EQ(HMSettings::sharedInstance()->defaultSettingsDate(), QStringLiteral("an older one"));
  HMDefaultPresets::setResourcesFolderForTesting(QString());
}

TEST(DefaultContent, HostileEntriesStayOutAndSamplesNeverReplaceTheUsersFiles) {
  QTemporaryDir top;
  const QString target = top.filePath(QStringLiteral("target"));
  const QString archive = top.filePath(QStringLiteral("DevContent.zip"));
  Zip(archive, {{QStringLiteral("Zelk/ok.txt"), "ok"}, {QStringLiteral("../evil.txt"), "evil"},
                {QStringLiteral("Zelk/../../evil2.txt"), "evil"}});
  EXPECT_NE(HMDefaultPresets::extractArchive(archive, target), 0) << "the refused entries are told";
  EXPECT_EQ(Bytes(target + QStringLiteral("/Zelk/ok.txt")), "ok");
  EXPECT_FALSE(QFileInfo::exists(top.filePath(QStringLiteral("evil.txt"))));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(top.path()).absolutePath() + QStringLiteral("/evil2.txt")));

  const QString samples = top.filePath(QStringLiteral("zarvo Samples"));
  const QString pictures = top.filePath(QStringLiteral("Pictures"));
  Write(samples + QStringLiteral("/one.jpg"), "sample one");
  Write(samples + QStringLiteral("/more/two.jpg"), "sample two");
  Write(pictures + QStringLiteral("/zarvo Samples/one.jpg"), "the user's own");
  EXPECT_EQ(HMDefaultPresets::copySamples(samples, pictures), 0);
  EXPECT_EQ(Bytes(pictures + QStringLiteral("/zarvo Samples/one.jpg")), "the user's own");
  EXPECT_EQ(Bytes(pictures + QStringLiteral("/zarvo Samples/more/two.jpg")), "sample two");
  EXPECT_EQ(HMDefaultPresets::copySamples(top.filePath(QStringLiteral("none")), pictures), 0) << "no samples: nothing";
}

}  // namespace
