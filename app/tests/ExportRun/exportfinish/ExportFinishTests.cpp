// The per-photo finish action of an export: the preset's script run once for each written file,
// in the export's order, with its arguments split as typed (never through a shell); a script that
// cannot run costs one log line and the export goes on.
#include "CatalogueSuite.h"
#include "ExportPhotoSupport.h"
#include "HMExportAction.h"
#include "HMExportJobData.h"
#include "HMExportMgr.h"
#include "HMExportPhotoList.h"
#include "HMExportRunner.h"
#include "QVProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

namespace {

class ExportFinish : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    ASSERT_TRUE(fDir.isValid());
    fOut = fDir.path() + "/out";
    ASSERT_TRUE(QDir().mkpath(fOut));
  }
  // A script that appends each of its arguments, bracketed, as one line to "calls.txt".
  QString Script() {
    const QString path = fDir.path() + "/record.sh";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\nline=\nfor a in \"$@\"; do line=\"$line[$a]\"; done\n"
                              "echo \"$line\" >> '%1/calls.txt'\n")
                   .arg(fDir.path())
                   .toUtf8());
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
  }
  QVRef<HMExportParams2> Preset(const QString& script) {
    QVRef<HMExportParams2> params(new HMExportParams2());
    params->setName("Tagged");
    params->setDest(HMExportParams2::kOtherFolder);
    params->setDestFolder(QVQtPath(fOut, true), true);
    params->setRunScript(true, script);
    return params;
  }
  // Runs every photo with the preset: the counts, the log's text.
  HMExportRunner::RunCounts Run(const std::vector<HMExportPhoto*>& photos, HMExportParams2* params, QString& log) {
    QVRef<HMExportJobData> job(new HMExportJobData());
    QVRef<HMExportPhotoList> list(HMExportPhotoList::create(photos));
    job->setPhotoList(list.get());
    job->setExportParams({params});
    HMExportRunner::RunCounts counts;
    QFile file(fDir.path() + "/log.txt");
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A progress object of the run's own: without one the saver would open a progress window.
    QVProgressRef progress = QVProgressCreate();
    EXPECT_EQ(HMExportRunner::runJob(job.get(), 4, progress, &file, counts), 0);
    QVProgressRelease(progress);
    file.close();
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    log = QString::fromUtf8(file.readAll());
    return counts;
  }
  QString Calls() {
    QFile file(fDir.path() + "/calls.txt");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  QTemporaryDir fDir;
  QString fOut;
};

TEST_F(ExportFinish, TheScriptRunsOnceForEachWrittenFileInTheExportsOrder) {
  std::vector<QVRef<HMExportPhoto>> held;
  std::vector<HMExportPhoto*> photos;
  for (const char* name : {"c.jpg", "a.jpg", "lost.jpg", "b.jpg"}) {
    held.push_back(exporttest::CataloguedPhoto(fDir.path() + "/" + name, 32, 24, QColor(90, 60, 200)));
    photos.push_back(held.back().get());
  }
  // A photo that is gone is written by no one, so the script does not hear of it.
  ASSERT_TRUE(QFile::remove(fDir.path() + "/lost.jpg"));
  QVRef<HMExportParams2> params = Preset(Script() + " -s \"Red flag\" %filepath% %preset%");
  QString log;
  const HMExportRunner::RunCounts counts = Run(photos, params.get(), log);
  EXPECT_EQ(counts.exported, 3);
  EXPECT_EQ(counts.failed, 1);
  EXPECT_EQ(Calls(), QStringLiteral("[-s][Red flag][%1/c.jpg][Tagged]\n"
                                    "[-s][Red flag][%1/a.jpg][Tagged]\n"
                                    "[-s][Red flag][%1/b.jpg][Tagged]\n")
                         .arg(fOut));
}

TEST_F(ExportFinish, AScriptThatCannotRunCostsOneLineAndTheExportGoesOn) {
  QVRef<HMExportPhoto> first = exporttest::CataloguedPhoto(fDir.path() + "/one.jpg", 32, 24, QColor(10, 200, 10));
  QVRef<HMExportPhoto> second = exporttest::CataloguedPhoto(fDir.path() + "/two.jpg", 32, 24, QColor(10, 200, 10));
  // A program that is not there, and one that may not be run.
  const QString plain = fDir.path() + "/plain.sh";
  QFile file(plain);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\necho ran\n");
  file.close();
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  for (const QString& program : {fDir.path() + "/missing-tool", plain}) {
    QVRef<HMExportParams2> params = Preset(program + " %filename%");
    params->setCollisionAction(HMExportParams2::kReplace);
    QString log;
    const HMExportRunner::RunCounts counts = Run({first.get(), second.get()}, params.get(), log);
    EXPECT_EQ(counts.exported, 2) << program.toStdString();
    EXPECT_EQ(counts.failed, 0) << program.toStdString();
    EXPECT_EQ(log.count("Export: Could not launch script " + program + "\n"), 2) << log.toStdString();
    EXPECT_FALSE(log.contains("ran")) << log.toStdString();
    EXPECT_TRUE(QFile::exists(fOut + "/one.jpg"));
    EXPECT_TRUE(QFile::exists(fOut + "/two.jpg"));
  }
}

// The ZIP action's archive goes through the save writer: whatever stands at its name, the run
// answers for it. A link is replaced as a name (what it points to untouched); a FIFO or a folder
// there is refused before a byte, and the run fails with that code and a message naming the
// archive, every photo still written.
TEST_F(ExportFinish, AnArchiveThatIsNotMadeFailsTheRunWithItsMessage) {
  QVRef<HMExportPhoto> photo = exporttest::CataloguedPhoto(fDir.path() + "/zipped.jpg", 32, 24, QColor(200, 60, 10));
  const QString zip = fOut + "/Zelk-Export.zip";
  const QString pointed = fDir.path() + "/pointed.txt";
  const struct {
    const char* name;
    std::function<void()> make;
    int status;
  } cases[] = {
      {"a link to another file", [&] { ASSERT_TRUE(QFile::link(pointed, zip)); }, 0},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(zip).constData(), 0644), 0); }, EINVAL},
      {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(zip)); }, EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(fOut).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(fOut));
    QFile other(pointed);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
    other.write("kept as it was");
    other.close();
    c.make();
    QVRef<HMExportParams2> params(new HMExportParams2());
    params->setName("Zipped");
    params->setDest(HMExportParams2::kOtherFolder);
    params->setDestFolder(QVQtPath(fOut, true), true);
    params->setCollisionAction(HMExportParams2::kReplace);
    params->setCreateZIP(true);
    QVRef<HMExportJobData> job(new HMExportJobData());
    QVRef<HMExportPhotoList> list(HMExportPhotoList::create({photo.get()}));
    job->setPhotoList(list.get());
    job->setExportParams({params.get()});
    HMExportRunner::RunCounts counts;
    QVProgressRef progress = QVProgressCreate();
    EXPECT_EQ(HMExportRunner::runJob(job.get(), 2, progress, nullptr, counts), c.status);
    QVProgressRelease(progress);
    EXPECT_EQ(counts.exported, 1);
    EXPECT_EQ(counts.stop, c.status);
    EXPECT_EQ(counts.stopMessage.contains("Zelk-Export.zip"), c.status != 0) << counts.stopMessage.toStdString();
    QFile kept(pointed);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept as it was")) << "the link is never written through";
    const QFileInfo there(zip);
    if (c.status == 0) EXPECT_TRUE(there.isFile() && !there.isSymLink()) << "the link itself is replaced";
    // Nothing temporary is left beside the archive's place.
    EXPECT_EQ(
        QDir(fOut).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\.")),
        QStringList());
  }
}

// The ZIP action's name is one file name a folder takes, ".zip" counted: what is refused says why.
TEST(ExportFinishZipName, OneFileNameOrTheReasonItIsNone) {
  const struct {
    QString data;
    QString base;  // empty: refused
  } cases[] = {
      {QString(), "Zelk-Export"},
      {".zip", "Zelk-Export"},
      {"   ", "Zelk-Export"},
      {"Photos.zip", "Photos"},
      {"Trip 2026", "Trip 2026"},
      {QString(251, QLatin1Char('n')), QString(251, QLatin1Char('n'))},
      {QString(252, QLatin1Char('n')), QString()},
      {"../../../zipout", QString()},
      {"a/b", QString()},
      {"a\\b", QString()},
      {QStringLiteral("bad") + QChar(0) + QStringLiteral("name"), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.left(40).toStdString());
    QVRef<HMExportAction> action(new HMExportAction(0, HMExportAction::kCreateZIP, HMExportAction::kPerExport,
                                                    HMExportAction::kAfterExport, c.data));
    QString problem;
    EXPECT_EQ(HMExportMgr::zipArchiveName(action.get(), &problem), c.base);
    EXPECT_EQ(problem.isEmpty(), !c.base.isEmpty()) << problem.toStdString();
  }
}

TEST(ExportFinishLine, TheScriptsTextSplitsIntoAProgramAndItsArguments) {
  QVRef<HMExportParams2> params(new HMExportParams2());
  params->setName("Web");
  HMExportResult result;
  result.outputFiles << "/pictures/out/IMG 1.jpg";
  const struct {
    const char* line;
    QStringList expected;
  } cases[] = {
      {"/usr/local/bin/tag -s \"Red flag\" %filepath%", {"/usr/local/bin/tag", "-s", "Red flag", "/pictures/out/IMG 1.jpg"}},
      {"a\\\"b", {"a\"b"}},
      {"  spaced   out  ", {"spaced", "out"}},
      {"\"\" %preset%", {"", "Web"}},
      {"echo 100% done", {"echo", "100%", "done"}},
      {"echo %nosuch% %filename%", {"echo", "%nosuch%", "IMG 1.jpg"}},
      {"", {}},
      {"    ", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HMExportMgr::splitCommandLine(c.line, nullptr, params.get(), result), c.expected) << c.line;
  // No program to start: an empty first word or nothing at all.
  for (const char* line : {"", "   ", "\"\" arg"}) {
    QVRef<HMExportAction> action(new HMExportAction(3, HMExportAction::kRunScript, HMExportAction::kPerPhoto,
                                                    HMExportAction::kAfterExport, line));
    EXPECT_EQ(HMExportRunner::runScript(params.get(), action.get(), nullptr, result, nullptr), 1003) << line;
  }
}

}  // namespace
