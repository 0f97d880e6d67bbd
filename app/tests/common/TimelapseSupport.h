// The time-lapse tests' ground: a catalogue, settings service and preview service of their own
// under the test's home, generated photo sequences (a bright bar one step further in each photo),
// and ffprobe and ffmpeg reading the movies back.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

#include "PhotoServicesSupport.h"
#include "QVExploreParams.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "QVNDServiceParams.h"
#include "QVPreviewSvc.h"
#include "QVQtPath.h"

namespace timelapsetest {

inline bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

inline QByteArray RunTool(const QString& tool, const QStringList& args) {
  QProcess process;
  process.start(tool, args);
  process.waitForFinished(300000);
  return process.readAllStandardOutput();
}

// ffprobe's entries of the first video stream, frames counted by decoding.
inline QMap<QString, QString> Probe(const QString& path) {
  const QByteArray out =
      RunTool(QStringLiteral("ffprobe"),
              {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
               "stream=codec_name,width,height,r_frame_rate,nb_read_frames", "-of", "default=nw=1", path});
  QMap<QString, QString> values;
  for (const QByteArray& line : out.split('\n')) {
    const int eq = line.indexOf('=');
    if (eq > 0) values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)).trimmed());
  }
  return values;
}

// The grey levels of one row of every frame of a movie (decoded by ffmpeg), a vector per frame.
inline std::vector<std::vector<uint8_t>> FrameRows(const QString& path, int width, int height, int row) {
  const QByteArray grey =
      RunTool(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "gray", "-"});
  std::vector<std::vector<uint8_t>> rows;
  const qsizetype frameBytes = qsizetype(width) * height;
  for (qsizetype at = 0; at + frameBytes <= grey.size(); at += frameBytes) {
    const auto* start = reinterpret_cast<const uint8_t*>(grey.constData() + at + qsizetype(row) * width);
    rows.emplace_back(start, start + width);
  }
  return rows;
}

// The middle of the brightest run of a row (the bar), -1 when the row has no bright pixel.
inline int BarCentre(const std::vector<uint8_t>& row) {
  int first = -1, last = -1;
  for (int x = 0; x < int(row.size()); ++x)
    if (row[size_t(x)] > 200) {
      if (first < 0) first = x;
      last = x;
    }
  return first < 0 ? -1 : (first + last) / 2;
}

// A catalogue, settings and preview service under the test's own home, a folder of photos.
class TimelapseServices : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fHome.isValid());
    home = fHome.path();
    apptest::StartPhotoServices(home, 4096, 4, true);
    if (HasFatalFailure()) return;
    photos = home + "/photos";
    ASSERT_TRUE(QDir().mkpath(photos));
  }
  void TearDown() override {
    apptest::StopPhotoServices();
    QVExploreService::sRunning = false;
  }

  // The bar's left edge in photo k of a sequence of photos width pixels wide.
  static int BarLeft(int k, int width) { return width / 16 + k * (width / 20); }

  // A JPEG of width x height, a gradient with a white bar at BarLeft(k), catalogued: its key.
  QVExploreKey BarPhoto(const QString& name, int k, int width = 640, int height = 360) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x) {
      const int grey = 30 + (x * 120) / width;
      for (int y = 0; y < height; ++y) image.setPixel(x, y, qRgb(grey, grey, grey / 2 + 20));
    }
    QPainter painter(&image);
    painter.fillRect(BarLeft(k, width), 0, width / 32, height, Qt::white);
    painter.end();
    return Catalogue(image, name);
  }
  // Any picture saved as a JPEG and catalogued.
  QVExploreKey Catalogue(const QImage& image, const QString& name) {
    const QString path = photos + "/" + name;
    EXPECT_TRUE(image.save(path, "JPEG", 95));
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0) << name.toStdString();
    return key;
  }
#ifdef DNG_FIXTURE_SCRIPT
  // A raw (DNG) of width x height, catalogued: a gradient mosaic with a developed preview.
  QVExploreKey RawPhoto(const QString& name, int width = 320, int height = 180) {
    const QString path = photos + "/" + name;
    EXPECT_EQ(QProcess::execute("/usr/bin/python3", {DNG_FIXTURE_SCRIPT, "cfa", path, "--size",
                                                     QStringLiteral("%1x%2").arg(width).arg(height), "--fill",
                                                     "gradient", "--preview", "developed:0"}),
              0);
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(path), &key), 0) << name.toStdString();
    return key;
  }
#endif
  // photos IMG_0001.jpg ... of a bar moving one step each.
  QList<QVExploreKey> Sequence(int count, int width = 640, int height = 360) {
    QList<QVExploreKey> keys;
    for (int k = 0; k < count; ++k)
      keys << BarPhoto(QStringLiteral("IMG_%1.jpg").arg(k + 1, 4, 10, QLatin1Char('0')), k, width, height);
    return keys;
  }

  QString home, photos;

 private:
  QTemporaryDir fHome;
};

}  // namespace timelapsetest
