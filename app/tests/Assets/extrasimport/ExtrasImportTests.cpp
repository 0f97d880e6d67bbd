// The extras import: pictures become a standard file and, for kinds with previews, a 512-pixel
// small file, through the format framework; a border without transparency, a grey picture, a
// damaged file, one over the pixel limit, a link and a FIFO are refused with their reasons; names
// are made unique and nothing is replaced; what lies at a stored file's name (a link, live or
// dangling, a FIFO) is never written through nor waited on; colour tables are checked by the
// effect's parser and copied; every stored file is told on the bus; a cancellation stops the run
// before the next file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "HMAssetImportJob.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVImageLimits.h"
#include "QVProgress.h"

namespace {

void Picture(const QString& path, int w, int h, QImage::Format format = QImage::Format_ARGB32) {
  QImage image(w, h, format);
  image.fill(format == QImage::Format_Grayscale8 ? QColor(Qt::gray) : QColor(200, 100, 50, 128));
  ASSERT_TRUE(image.save(path, "PNG")) << qPrintable(path);
}

QSize SizeOf(const QString& path) { return QImageReader(path).size(); }

KTZAssetPath Category(const QString& root, int32_t type, const QString& name) {
  KTZAssetPath path(QStringLiteral("Zelk Layers"), type, KTZAssetPath::smallTypeForType(type), true, root);
  path.category = name;
  return path;
}

QList<HMAssetImportJob::Outcome> Import(const KTZAssetPath& category, const QStringList& files,
                                        KTZAssetMessageBus* bus = nullptr) {
  QVRef<HMAssetImportJob> job(new HMAssetImportJob());
  job->setCategory(category);
  job->setFiles(files);
  job->setBus(bus);
  job->Run();
  return job->outcomes();
}

TEST(ExtrasImport, StandardAndSmallFiles) {
  QTemporaryDir from, extras;
  Picture(from.filePath(QStringLiteral("wide.png")), 2000, 1000);
  Picture(from.filePath(QStringLiteral("tiny.png")), 100, 50);
  const KTZAssetPath frames = Category(extras.path(), 6, QStringLiteral("Frames"));
  const auto outcomes = Import(frames, {from.filePath(QStringLiteral("wide.png")), from.filePath(QStringLiteral("tiny.png"))});
  ASSERT_EQ(outcomes.size(), 2);
  const struct {
    const char* stored;
    QSize large;
  } rows[] = {{"wide.png", {2000, 1000}}, {"tiny.png", {100, 50}}};
  for (int i = 0; i < 2; ++i) {
    const QString folder = extras.filePath(QStringLiteral("Borders/Frames/"));
    EXPECT_EQ(outcomes[i].code, 0) << qPrintable(outcomes[i].reason);
    EXPECT_EQ(outcomes[i].stored, folder + QLatin1String(rows[i].stored));
    EXPECT_EQ(outcomes[i].small, folder + QStringLiteral("Small/") + QLatin1String(rows[i].stored));
    EXPECT_EQ(SizeOf(outcomes[i].stored), rows[i].large);
    EXPECT_EQ(SizeOf(outcomes[i].small), QSize(512, 256)) << "the small file fits 512 pixels, a smaller one enlarged";
    EXPECT_TRUE(QImage(outcomes[i].small).hasAlphaChannel());
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(outcomes[i].stored).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  EXPECT_TRUE(QFileInfo::exists(from.filePath(QStringLiteral("wide.png")))) << "the chosen file stays";
}

TEST(ExtrasImport, EachFileIsTitledWithItsPlace) {
  QTemporaryDir from, extras;
  QStringList files;
  for (const char* name : {"one", "two", "three"}) {
    files << from.filePath(QLatin1String(name) + QStringLiteral(".png"));
    Picture(files.last(), 20, 10);
  }
  QVRef<HMAssetImportJob> job(new HMAssetImportJob());
  job->setCategory(Category(extras.path(), 6, QStringLiteral("Frames")));
  job->setFiles(files);
  QStringList titles, steps;
  job->setOnProgress([&titles](const QString& title) { titles << title; });
  job->setOnStep([&steps](const QString& step) { steps << step; });
  job->Run();
  EXPECT_EQ(titles, QStringList({"(1 of 3) one", "(2 of 3) two", "(3 of 3) three"}));
  EXPECT_EQ(job->importedCount(), 3);
  EXPECT_EQ(steps.mid(0, 4), QStringList({"Loading: one", "Saving Large: one", "Saving Small: one", "Loading: two"}));
  EXPECT_EQ(steps.size(), 9);

  // A kind without small files has no small step; a refused file stops after its loading.
  Picture(from.filePath(QStringLiteral("grey.png")), 20, 10, QImage::Format_Grayscale8);
  QVRef<HMAssetImportJob> marks(new HMAssetImportJob());
  marks->setCategory(Category(extras.path(), 22, QStringLiteral("Marks")));
  marks->setFiles({files[0], from.filePath(QStringLiteral("grey.png"))});
  steps.clear();
  marks->setOnStep([&steps](const QString& step) { steps << step; });
  marks->Run();
  EXPECT_EQ(steps, QStringList({"Loading: one", "Saving Large: one", "Loading: grey"}));
}

TEST(ExtrasImport, SixteenBitBordersAreStoredInEightBits) {
  QTemporaryDir from, extras;
  QImage deep(40, 20, QImage::Format_RGBA64);
  deep.fill(QColor::fromRgba64(51400, 25700, 12850, 32768));
  const QString file = from.filePath(QStringLiteral("deep.png"));
  ASSERT_TRUE(deep.save(file, "PNG"));
  const auto outcomes = Import(Category(extras.path(), 6, QStringLiteral("Frames")), {file});
  ASSERT_EQ(outcomes.size(), 1);
  ASSERT_EQ(outcomes[0].code, 0) << qPrintable(outcomes[0].reason);
  QFile stored(outcomes[0].stored);
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  const QByteArray head = stored.read(26);
  ASSERT_EQ(head.size(), 26);
  EXPECT_EQ(int(uchar(head[24])), 8) << "a border's standard file holds 8 bits a sample";
  const QColor pixel = QImage(outcomes[0].stored).pixelColor(5, 5);
  EXPECT_NEAR(pixel.red(), 200, 1);
  EXPECT_NEAR(pixel.green(), 100, 1);
  EXPECT_NEAR(pixel.blue(), 50, 1);
  EXPECT_NEAR(pixel.alpha(), 128, 1);
}

// The progress window's answer once the file its context names is stored: a cancellation (the
// user's Cancel after the first file).
int CancelOnceStored(QVProgressRef progress, QVProgressCmdType command) {
  const auto* stored = static_cast<const QString*>(QVProgressGetContext(progress));
  if (command == kQVProgressUpdateStage && QFileInfo::exists(*stored)) QVProgressSetCancel(progress, true);
  return QVProgressGetCancel(progress) ? 1007 : 0;
}

TEST(ExtrasImport, CancellingStopsBeforeTheNextFileAndRefusesNothing) {
  QTemporaryDir from, extras;
  QStringList files;
  for (const char* name : {"one", "two", "three"}) {
    files << from.filePath(QLatin1String(name) + QStringLiteral(".png"));
    Picture(files.last(), 20, 10);
  }
  QVRef<HMAssetImportJob> job(new HMAssetImportJob());
  job->setCategory(Category(extras.path(), 6, QStringLiteral("Frames")));
  job->setFiles(files);
  const QString folder = extras.filePath(QStringLiteral("Borders/Frames/"));
  const QString first = folder + QStringLiteral("one.png");
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCB(progress, &CancelOnceStored, const_cast<QString*>(&first));
  job->setProgress(progress);
  job->Run();
  EXPECT_EQ(QVProgressGetStageCount(progress), 3) << "one stage over the files";
  QVProgressRelease(progress);
  EXPECT_TRUE(job->cancelled());
  EXPECT_EQ(job->importedCount(), 1);
  EXPECT_EQ(job->failureCount(), 0);
  ASSERT_EQ(job->outcomes().size(), 1);
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("one.png")));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("two.png")));
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("three.png")));

  // Cancelled before it began: nothing is stored, nothing counted as refused.
  QVRef<HMAssetImportJob> again(new HMAssetImportJob());
  again->setCategory(Category(extras.path(), 6, QStringLiteral("Later")));
  again->setFiles(files);
  QVProgressRef cancelled = QVProgressCreate();
  QVProgressSetCancel(cancelled, true);
  again->setProgress(cancelled);
  again->Run();
  QVProgressRelease(cancelled);
  EXPECT_TRUE(again->cancelled());
  EXPECT_EQ(again->importedCount(), 0);
  EXPECT_EQ(again->failureCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(extras.filePath(QStringLiteral("Borders/Later/one.png"))));
}

TEST(ExtrasImport, TexturesAreStoredAsJpegUnderUniqueNames) {
  QTemporaryDir from, extras;
  Picture(from.filePath(QStringLiteral("a.png")), 64, 32, QImage::Format_RGB32);
  const KTZAssetPath paper = Category(extras.path(), 8, QStringLiteral("Paper"));
  const auto first = Import(paper, {from.filePath(QStringLiteral("a.png"))});
  const auto second = Import(paper, {from.filePath(QStringLiteral("a.png"))});
  ASSERT_EQ(first.size(), 1);
  ASSERT_EQ(second.size(), 1);
  EXPECT_EQ(QFileInfo(first[0].stored).fileName(), QStringLiteral("a.jpg"));
  EXPECT_NE(second[0].stored, first[0].stored) << "nothing is replaced";
  EXPECT_EQ(QFileInfo(second[0].stored).absolutePath(), QFileInfo(first[0].stored).absolutePath());
  EXPECT_TRUE(second[0].stored.endsWith(QStringLiteral(".jpg")));
  EXPECT_EQ(SizeOf(first[0].small), QSize(512, 256));
  EXPECT_EQ(QImageReader(first[0].stored).format(), QByteArray("jpeg"));
}

TEST(ExtrasImport, WhatIsRefusedAndWhy) {
  QTemporaryDir from, extras;
  Picture(from.filePath(QStringLiteral("opaque.png")), 40, 20, QImage::Format_RGB32);
  Picture(from.filePath(QStringLiteral("grey.png")), 40, 20, QImage::Format_Grayscale8);
  QFile damaged(from.filePath(QStringLiteral("damaged.png")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x'));
  damaged.close();
  Picture(from.filePath(QStringLiteral("large.png")), 300, 300);
  ASSERT_TRUE(QFile::link(from.filePath(QStringLiteral("large.png")), from.filePath(QStringLiteral("link.png"))));
  ASSERT_EQ(mkfifo(QFile::encodeName(from.filePath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
  const KTZAssetPath borders = Category(extras.path(), 6, QStringLiteral("Frames"));

  const int64_t limit = QVImageGetPixelLimit();
  QVImageSetPixelLimit(200 * 200);
  const auto outcomes = Import(borders, {from.filePath(QStringLiteral("opaque.png")), from.filePath(QStringLiteral("grey.png")),
                                         from.filePath(QStringLiteral("damaged.png")), from.filePath(QStringLiteral("large.png")),
                                         from.filePath(QStringLiteral("link.png")), from.filePath(QStringLiteral("pipe.png"))});
  QVImageSetPixelLimit(limit);
  ASSERT_EQ(outcomes.size(), 6);
  EXPECT_EQ(outcomes[0].reason, QStringLiteral("The file must have a transparency channel."));
  EXPECT_EQ(outcomes[0].code, -1);
  EXPECT_EQ(outcomes[1].reason, QStringLiteral("The file must be RGB 8 or RGB 16"));
  EXPECT_NE(outcomes[2].code, 0) << "the reader's own code";
  EXPECT_TRUE(outcomes[2].reason.startsWith(QStringLiteral("The file could not be read"))) << qPrintable(outcomes[2].reason);
  EXPECT_NE(outcomes[3].code, 0) << "over the pixel limit";
  EXPECT_EQ(outcomes[4].reason, QStringLiteral("The file is not a regular file."));
  EXPECT_EQ(outcomes[5].reason, QStringLiteral("The file is not a regular file."));
  for (const auto& outcome : outcomes) EXPECT_TRUE(outcome.stored.isEmpty()) << qPrintable(outcome.source);
  const QDir folder(extras.filePath(QStringLiteral("Borders/Frames")));
  EXPECT_TRUE(folder.entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("Small"))).entryList(QDir::Files).isEmpty()) << "nothing half-written stays";

  // The opaque picture is a watermark well enough.
  const auto watermark = Import(Category(extras.path(), 22, QStringLiteral("Logos")), {from.filePath(QStringLiteral("opaque.png"))});
  ASSERT_EQ(watermark.size(), 1);
  EXPECT_EQ(watermark[0].code, 0);
  EXPECT_TRUE(watermark[0].small.isEmpty()) << "watermarks have no small files";
}

// A picture past the budget (a side over 16,384 pixels, more than 100 megapixels) is refused
// from its header with the framework's code for a picture too large, for every kind of picture
// (borders, textures, brush tips, watermarks);
// a texture or a watermark larger than it is used at is stored at that size.
TEST(ExtrasImport, PicturesPastTheBudgetAreRefusedAndLargeOnesStoredAtTheirUse) {
  QTemporaryDir from, extras;
  {
    QImage wide(int(HMAssetImportJob::kMaxPictureSide) + 1, 2, QImage::Format_Mono);
    wide.fill(0);
    ASSERT_TRUE(wide.save(from.filePath(QStringLiteral("wide.png")), "PNG"));
    QImage many(10001, 10000, QImage::Format_Mono);
    many.fill(0);
    ASSERT_TRUE(many.save(from.filePath(QStringLiteral("many.png")), "PNG"));
  }
  const int32_t used = HMAssetImportJob::largestUsedSide(8);
  ASSERT_GT(used, 0);
  Picture(from.filePath(QStringLiteral("paper.png")), used + 808, 100, QImage::Format_RGB32);
  Picture(from.filePath(QStringLiteral("logo.png")), used + 808, 50);
  for (int32_t type : {6, 8, 21, 22}) {
    const auto outcomes = Import(Category(extras.path(), type, QStringLiteral("Big")),
                                 {from.filePath(QStringLiteral("wide.png")), from.filePath(QStringLiteral("many.png"))});
    ASSERT_EQ(outcomes.size(), 2);
    for (const auto& outcome : outcomes) {
      EXPECT_EQ(outcome.code, HMAssetImportJob::kTooLarge) << type << " " << qPrintable(outcome.source);
      EXPECT_TRUE(outcome.reason.startsWith(QStringLiteral("The picture is too large"))) << qPrintable(outcome.reason);
      EXPECT_TRUE(outcome.stored.isEmpty());
    }
  }
  const auto texture = Import(Category(extras.path(), 8, QStringLiteral("Paper")), {from.filePath(QStringLiteral("paper.png"))});
  const auto watermark = Import(Category(extras.path(), 22, QStringLiteral("Logos")), {from.filePath(QStringLiteral("logo.png"))});
  ASSERT_EQ(texture.size(), 1);
  ASSERT_EQ(watermark.size(), 1);
  ASSERT_EQ(texture[0].code, 0) << qPrintable(texture[0].reason);
  ASSERT_EQ(watermark[0].code, 0) << qPrintable(watermark[0].reason);
  EXPECT_EQ(SizeOf(texture[0].stored).width(), used);
  EXPECT_NEAR(SizeOf(texture[0].stored).height(), 100.0 * used / (used + 808), 1.0);
  EXPECT_EQ(SizeOf(watermark[0].stored).width(), used);
  EXPECT_TRUE(QImage(watermark[0].stored).hasAlphaChannel()) << "the watermark keeps its transparency";
  // A border is used at the photo's size: stored as it came.
  const auto border = Import(Category(extras.path(), 6, QStringLiteral("Frames")), {from.filePath(QStringLiteral("logo.png"))});
  ASSERT_EQ(border.size(), 1);
  EXPECT_EQ(SizeOf(border[0].stored).width(), used + 808);
}

// What lies at the name an import stores under is never written through nor waited on: a
// dangling link is replaced as a name (nothing made where it points), a live link and a FIFO keep
// their name and the file lands beside them, what the link points to untouched; every import
// stores the file whole, 0600, a regular file of its own. For a copied colour table and for a
// picture saved as a texture.
TEST(ExtrasImport, WhatLiesAtTheStoredNameIsNeverWrittenThrough) {
  QTemporaryDir from, extras;
  const QByteArray table = "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";
  {
    QFile cube(from.filePath(QStringLiteral("warm.cube")));
    ASSERT_TRUE(cube.open(QIODevice::WriteOnly));
    cube.write(table);
  }
  Picture(from.filePath(QStringLiteral("paper.png")), 64, 32, QImage::Format_RGB32);
  const QByteArray kept = "kept as it was";
  const QString pointed = from.filePath(QStringLiteral("pointed.txt"));
  const QString nowhere = from.filePath(QStringLiteral("nowhere"));
  const auto encoded = [](const QString& path) { return QFile::encodeName(path); };
  const struct {
    int32_t type;
    const char* source;
    const char* name;  // the name the file is stored under in a free folder
  } kinds[] = {{20, "warm.cube", "warm.cube"}, {8, "paper.png", "paper.jpg"}};
  enum Planted { kNothing, kDangling, kLive, kFifo };
  for (const auto& kind : kinds) {
    for (Planted planted : {kNothing, kDangling, kLive, kFifo}) {
      const std::string row = std::string(kind.source) + " over planted " + std::to_string(int(planted));
      const KTZAssetPath category = Category(extras.path(), kind.type, QStringLiteral("Row%1").arg(int(planted)));
      const QString folder = category.standardPath();
      ASSERT_TRUE(QDir().mkpath(folder)) << row;
      const QString name = QDir(folder).filePath(QLatin1String(kind.name));
      QFile::remove(pointed);
      {
        QFile file(pointed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
      }
      if (planted == kDangling) ASSERT_TRUE(QFile::link(nowhere, name)) << row;
      if (planted == kLive) ASSERT_TRUE(QFile::link(pointed, name)) << row;
      if (planted == kFifo) ASSERT_EQ(mkfifo(encoded(name).constData(), 0600), 0) << row;

      // On a worker: an import that opened the FIFO would wait there for ever.
      auto running = std::async(std::launch::async, [&] { return Import(category, {from.filePath(QLatin1String(kind.source))}); });
      if (running.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << row << ": the import waited on what lies at its name";
        const int unblock = ::open(encoded(name).constData(), O_RDWR | O_NONBLOCK);
        if (unblock >= 0) ::close(unblock);
      }
      const auto outcomes = running.get();
      ASSERT_EQ(outcomes.size(), 1) << row;
      ASSERT_EQ(outcomes[0].code, 0) << row << " " << qPrintable(outcomes[0].reason);
      const QString stored = outcomes[0].stored;
      EXPECT_EQ(QFileInfo(stored).absolutePath(), QFileInfo(folder).absoluteFilePath()) << row;
      if (planted == kNothing || planted == kDangling) EXPECT_EQ(stored, name) << row << ": a dangling link is only a name";
      struct stat info {};
      ASSERT_EQ(lstat(encoded(stored).constData(), &info), 0) << row;
      EXPECT_TRUE(S_ISREG(info.st_mode)) << row << ": the stored file is a file of its own";
      EXPECT_EQ(info.st_mode & 0777, 0600u) << row;
      if (kind.type == 20) {
        QFile copy(stored);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << row;
        EXPECT_EQ(copy.readAll(), table) << row;
      } else {
        EXPECT_EQ(QImageReader(stored).format(), QByteArray("jpeg")) << row;
        EXPECT_EQ(SizeOf(stored), QSize(64, 32)) << row;
      }
      EXPECT_FALSE(QFileInfo::exists(nowhere)) << row << ": nothing made where a dangling link points";
      QFile file(pointed);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), kept) << row << ": what a link points to is untouched";
      ASSERT_EQ(lstat(encoded(name).constData(), &info), 0) << row;
      if (planted == kLive) EXPECT_TRUE(S_ISLNK(info.st_mode)) << row;
      if (planted == kFifo) EXPECT_TRUE(S_ISFIFO(info.st_mode)) << row;
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), planted == kLive || planted == kFifo ? 2 : 1)
          << row << ": nothing left beside the stored file";
    }
  }
}

TEST(ExtrasImport, ColourTablesAndBrushFilesAreCopiedOrRefused) {
  QTemporaryDir from, extras;
  const QByteArray table = "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";
  for (const char* name : {"warm.cube", "notes.txt", "soft.abr"}) {
    QFile file(from.filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(table);
  }
  const auto luts = Import(Category(extras.path(), 20, QStringLiteral("Film")),
                           {from.filePath(QStringLiteral("warm.cube")), from.filePath(QStringLiteral("notes.txt"))});
  ASSERT_EQ(luts.size(), 2);
  EXPECT_EQ(luts[0].code, 0);
  QFile copy(luts[0].stored);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), table);
  EXPECT_EQ(luts[1].code, -1);
  const auto brushes = Import(Category(extras.path(), 21, QStringLiteral("Mine")), {from.filePath(QStringLiteral("soft.abr"))});
  ASSERT_EQ(brushes.size(), 1);
  EXPECT_EQ(brushes[0].reason, QStringLiteral("The file is not a brush file that can be read."));
}

// A colour table the effects' parser refuses is refused at the import with its code (1005) and
// the parser's reason, and nothing is stored in the category.
TEST(ExtrasImport, ColourTablesTheEffectCannotUseAreRefused) {
  QTemporaryDir from, extras;
  const QByteArray cube = "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n";
  QByteArray noise(4096, 0);
  for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) & 0xff);
  const struct {
    const char* name;
    QByteArray text;
  } rows[] = {
      {"size66.cube", "LUT_3D_SIZE 66\n0 0 0\n"},
      {"huge.cube", "LUT_3D_SIZE 1000000000\n0 0 0\n"},
      {"short.cube", cube},
      {"extra.cube", cube + "1 1 1\n1 1 1\n"},
      {"nan.cube", QByteArray(cube).replace("0 1 1", "nan 1 1") + "1 1 1\n"},
      {"shortrow.cube", QByteArray(cube).replace("0 1 1", "0 1") + "1 1 1\n"},
      {"noise.cube", noise},
      {"noise.3dl", noise},
      {"empty.cube", QByteArray()},
      {"empty.3dl", QByteArray()},
  };
  QStringList files;
  for (const auto& row : rows) {
    QFile file(from.filePath(QLatin1String(row.name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(row.text);
    files << file.fileName();
  }
  const KTZAssetPath film = Category(extras.path(), 20, QStringLiteral("Film"));
  const auto outcomes = Import(film, files);
  ASSERT_EQ(outcomes.size(), int(std::size(rows)));
  for (int i = 0; i < outcomes.size(); ++i) {
    EXPECT_EQ(outcomes[i].code, 1005) << rows[i].name << ": " << qPrintable(outcomes[i].reason);
    EXPECT_TRUE(outcomes[i].reason.startsWith(QStringLiteral("The colour table cannot be used: ")))
        << rows[i].name << ": " << qPrintable(outcomes[i].reason);
    EXPECT_TRUE(outcomes[i].stored.isEmpty()) << rows[i].name;
  }
  EXPECT_TRUE(QDir(film.standardPath()).entryList(QDir::Files | QDir::Hidden).isEmpty())
      << qPrintable(QDir(film.standardPath()).entryList(QDir::Files | QDir::Hidden).join(' '));
}

TEST(ExtrasImport, BrushFilesBecomeOneGreyTipPerBrush) {
  QTemporaryDir from, extras;
  const std::string command =
      "/usr/bin/python3 " ZELK_SOURCE_DIR "/tests/fixtures/brushgen.py " + from.path().toStdString() + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const KTZAssetPath mine = Category(extras.path(), 21, QStringLiteral("Mine"));
  const auto outcomes = Import(mine, {from.filePath(QStringLiteral("v2.abr")), from.filePath(QStringLiteral("v6.abr")),
                                      from.filePath(QStringLiteral("v1.abr"))});
  // The 16-bit brush "Deep" is passed over; a localisation reference keeps its last part; a
  // brush without a name takes its file's.
  const struct {
    const char* stored;
    int width, height, seed;
  } rows[] = {{"Soft Round.png", 6, 3, 1}, {"Soft Edge.png", 8, 4, 2}, {"Chalk.png", 7, 5, 4},
              {"Spray.png", 4, 4, 5},      {"v1 1.png", 5, 4, 0}};
  ASSERT_EQ(outcomes.size(), 5);
  const QString folder = extras.filePath(QStringLiteral("Brushes/Mine/"));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(outcomes[i].code, 0) << qPrintable(outcomes[i].reason);
    EXPECT_EQ(outcomes[i].stored, folder + QLatin1String(rows[i].stored));
    // Read back through the format framework: one grey 8-bit plane, paint dark (255 - v).
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(outcomes[i].stored)));
    QVDocRef doc = nullptr;
    ASSERT_EQ(QVImageFormatCreateDocFromFile(url.get(), nullptr, nullptr, &doc), 0) << rows[i].stored;
    QVImageRef image = QVDocGetCompositeOrFirstLayerImage(doc);
    ASSERT_NE(image, nullptr);
    const _QVRect bounds = QVImageGetBounds(image);
    EXPECT_EQ(QSize(bounds.width, bounds.height), QSize(rows[i].width, rows[i].height)) << rows[i].stored;
    EXPECT_EQ(QVDocGetColorSpaceType(doc), int32_t(kQVColorSpaceGray));
    std::vector<uint8_t> samples(size_t(bounds.width * bounds.height));
    EXPECT_EQ(QVImageRead(image, bounds, 0, 0, samples.data(), bounds.width), 0);
    int wrong = 0;
    for (int y = 0; y < bounds.height; ++y)
      for (int x = 0; x < bounds.width; ++x)
        if (samples[size_t(y * bounds.width + x)] != 255 - ((x * 37 + y * 11 + rows[i].seed) & 255)) ++wrong;
    EXPECT_EQ(wrong, 0) << rows[i].stored;
    QVDocRelease(doc);
  }
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Deep.png")));
  // Nothing is left in the temporary folder the tips were made in.
  const QStringList left = QDir(QDir::tempPath()).entryList({QStringLiteral("Intermediate-*")}, QDir::Dirs);
  for (const QString& name : left) EXPECT_TRUE(QDir(QDir::tempPath() + u'/' + name).isEmpty()) << qPrintable(name);
}

class Recorder : public KTZAssetMessageBus::IQVMessageBusListener {
 public:
  void message(const std::vector<_KTZAssetMessage>& messages) override {
    std::lock_guard<std::mutex> hold(lock);
    for (const auto& m : messages) paths << m.path.path();
    kinds += int(messages.size());
  }
  std::mutex lock;
  QStringList paths;
  int kinds = 0;
};

TEST(ExtrasImport, EachStoredFileIsToldOnTheBus) {
  QTemporaryDir from, extras;
  Picture(from.filePath(QStringLiteral("one.png")), 20, 10);
  Picture(from.filePath(QStringLiteral("two.png")), 20, 10, QImage::Format_RGB32);
  auto* bus = new KTZAssetMessageBus();
  auto* recorder = new Recorder();
  bus->addListener(recorder, 0);
  const auto outcomes = Import(Category(extras.path(), 6, QStringLiteral("Frames")),
                               {from.filePath(QStringLiteral("one.png")), from.filePath(QStringLiteral("two.png"))}, bus);
  bus->flush();
  {
    std::lock_guard<std::mutex> hold(recorder->lock);
    EXPECT_EQ(recorder->paths, QStringList({outcomes[0].stored})) << "a refused file is not told";
  }
  bus->Release();
  recorder->Release();
}

}  // namespace
