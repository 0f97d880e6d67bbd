// Watermarks on a photo's pixels: the logo's frame on the three-by-three grid with its size and
// inset, the rotation of a place, a logo repeated along its row, the opacity of the stamp, and a
// text with line breaks fitted into its box.
#include "HMWatermarkPreset2.h"
#include "ZelkTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <future>

namespace {

// The mean red, green and blue of a patch.
QColor Mean(const QImage& image, const QRect& patch) {
  double r = 0, g = 0, b = 0;
  for (int y = patch.top(); y <= patch.bottom(); ++y)
    for (int x = patch.left(); x <= patch.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      r += c.red();
      g += c.green();
      b += c.blue();
    }
  const double n = double(patch.width()) * patch.height();
  return QColor(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(b / n)));
}

bool Near(const QColor& a, const QColor& b, int tolerance = 6) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(WatermarkStored, TheJsonFormItsRequiredKeysAndCopies) {
  HMWatermarkPreset2 made;
  made.setStyleID(QString());
  QByteArray bytes;
  ASSERT_EQ(made.createInfo(true, bytes), 0);
  const QJsonObject json = QJsonDocument::fromJson(bytes).object();
  EXPECT_EQ(json, (QJsonObject{{"version", 1}, {"size", 50}, {"inset", 0}, {"opacity", 100}, {"location", 4},
                               {"user", true}, {"image_name", ""}}))
      << "no style_id while the style id is empty";

  HMWatermarkPreset2 read;
  read.setStyleID("held");
  EXPECT_EQ(read.loadInfo(R"({"version":1,"image_name":"logo.png","user":false,"size":30})"), 1016);
  EXPECT_EQ(read.imageName(), QStringLiteral("logo.png")) << "what was read before the missing key stays";
  EXPECT_FALSE(read.user());
  EXPECT_EQ(read.size(), 50) << "read after the missing opacity: never reached";
  ASSERT_EQ(read.loadInfo(R"({"version":1,"image_name":"logo.png","user":true,"opacity":"x","size":30,"inset":2,"location":8})"), 0);
  EXPECT_EQ(read.opacity(), 0) << "another type reads 0";
  EXPECT_EQ(read.styleID(), QStringLiteral("held")) << "no style_id: the held one";
  EXPECT_EQ(read.loadInfo("{ not json"), 1005);
  EXPECT_EQ(read.size(), 30) << "unchanged";

  read.setRepeat(true);
  read.setText("kept apart");
  HMWatermarkPreset2 copy(read);
  EXPECT_TRUE(copy == read);
  EXPECT_TRUE(copy.isValid());
  copy.setStyleID("other");
  EXPECT_TRUE(copy != read);
  EXPECT_TRUE(copy.isEqualNoStyleID(read));
  copy.setSize(10);
  EXPECT_TRUE(copy.isWatermarkImageEqual(read)) << "same image and place";
  copy.initDefaults();
  EXPECT_FALSE(copy.isValid());
  EXPECT_EQ(copy.location(), 4);
}

TEST(WatermarkFolders, ImportedImagesAreListedAfterTheSharedOnes) {
  zelktest::TempHome home("zelk-watermarks");
  QTemporaryDir source;
  for (const char* name : {"b-logo.png", "A-logo.png", ".hidden.png"}) {
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::white);
    ASSERT_TRUE(logo.save(source.path() + "/" + name, "PNG"));
    ASSERT_EQ(HMWatermarkPreset2::importWatermarkImage(QVQtPath(source.path() + "/" + name)), 0) << name;
  }
  EXPECT_EQ(HMWatermarkPreset2::importWatermarkImage(QVQtPath(source.path() + "/missing.png")), 1005);
  QVQtPath shared;
  ASSERT_EQ(HMWatermarkPreset2::watermarkPath(false, false, shared), 0);
  ASSERT_TRUE(QDir().mkpath(shared.path()));
  QImage logo(8, 8, QImage::Format_RGB32);
  logo.fill(Qt::black);
  ASSERT_TRUE(logo.save(shared.path() + "/z-shared.png", "PNG"));
  QList<HMWatermarkImage> images;
  ASSERT_EQ(HMWatermarkPreset2::loadImageList(images), 0);
  EXPECT_EQ(images, (QList<HMWatermarkImage>{{"z-shared.png", false}, {"A-logo.png", true}, {"b-logo.png", true}}));
}

// A watermark picture is stored through the save writer under its own name: whole and 0600 where
// the name is free; a file of that name is kept (1003); a link there, live or dangling, is itself
// replaced, what it points to untouched and nothing made where a dangling one points; a FIFO there
// is refused (1003) without being opened; a FIFO named as the picture is no file (1005).
TEST(WatermarkFolders, ImportsReplaceNoFileAndWriteThroughNoLink) {
  zelktest::TempHome home("zelk-watermark-targets");
  QTemporaryDir source;
  const QString logo = source.path() + "/logo.png";
  QImage picture(8, 8, QImage::Format_ARGB32);
  picture.fill(QColor(10, 20, 30, 128));
  ASSERT_TRUE(picture.save(logo, "PNG"));
  const auto contents = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unread)");
  };
  const auto write = [](const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
  };
  const QByteArray bytes = contents(logo);
  QVQtPath folder;
  ASSERT_EQ(HMWatermarkPreset2::watermarkPath(true, true, folder), 0);
  const QString target = folder.path() + "/logo.png";
  const QString pointed = source.path() + "/pointed.txt", nowhere = source.path() + "/nowhere";
  const QByteArray kept = "kept as it was";
  enum Planted { kNothing, kFile, kDangling, kLive, kFifo };
  const struct {
    Planted planted;
    int code;
  } rows[] = {{kNothing, 0}, {kFile, 1003}, {kDangling, 0}, {kLive, 0}, {kFifo, 1003}};
  for (const auto& row : rows) {
    QFile::remove(target);
    ASSERT_TRUE(write(pointed, kept));
    if (row.planted == kFile) ASSERT_TRUE(write(target, kept));
    if (row.planted == kDangling) ASSERT_TRUE(QFile::link(nowhere, target));
    if (row.planted == kLive) ASSERT_TRUE(QFile::link(pointed, target));
    if (row.planted == kFifo) ASSERT_EQ(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    // On a worker: an import that opened the FIFO would wait there for ever.
    auto running = std::async(std::launch::async, [&] { return HMWatermarkPreset2::importWatermarkImage(QVQtPath(logo)); });
    if (running.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << row.planted << ": the import waited on the FIFO";
      const int unblock = ::open(QFile::encodeName(target).constData(), O_RDWR | O_NONBLOCK);
      if (unblock >= 0) ::close(unblock);
    }
    EXPECT_EQ(running.get(), row.code) << row.planted;
    struct stat info {};
    ASSERT_EQ(lstat(QFile::encodeName(target).constData(), &info), 0) << row.planted;
    if (row.code == 0) {
      EXPECT_TRUE(S_ISREG(info.st_mode)) << row.planted << ": a file of its own, no link";
      EXPECT_EQ(info.st_mode & 0777, 0600u) << row.planted;
      EXPECT_EQ(contents(target), bytes) << row.planted;
    }
    if (row.planted == kFile) EXPECT_EQ(contents(target), kept);
    if (row.planted == kFifo) EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(contents(pointed), kept) << row.planted << ": what a link points to is untouched";
    EXPECT_FALSE(QFileInfo::exists(nowhere)) << row.planted;
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"logo.png"})
        << row.planted << ": nothing left beside it";
  }
  QFile::remove(target);
  const QString pipe = source.path() + "/pipe.png";
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_EQ(HMWatermarkPreset2::importWatermarkImage(QVQtPath(pipe)), 1005) << "a FIFO is no picture and is never opened";
  EXPECT_FALSE(QFileInfo::exists(folder.path() + "/pipe.png"));
}

TEST(WatermarkPlace, FramesOnTheGridWithSizeAndInset) {
  HMWatermarkPreset2 preset;
  const struct {
    int size, inset, location;
    _QVRect logo;
    _QVRect frame;
  } cases[] = {
      {25, 2, 8, {0, 0, 200, 100}, {2920, 2440, 1000, 500}},   // bottom-right, inset from both edges
      {25, 2, 0, {0, 0, 200, 100}, {80, 60, 1000, 500}},       // top-left
      {25, 0, 4, {0, 0, 200, 100}, {1500, 1250, 1000, 500}},   // centre
      {25, 2, 9, {0, 0, 200, 100}, {0, 0, 1000, 500}},         // no cell: the origin
      {50, 0, 4, {0, 0, 8000, 8000}, {1000, 500, 2000, 2000}}, // larger than the photo: the larger scale
  };
  for (const auto& c : cases) {
    preset.setSize(c.size);
    preset.setInset(c.inset);
    preset.setLocation(c.location);
    const _QVRect frame = preset.createWatermarkFrame(_QVRect{0, 0, 4000, 3000}, false, c.logo);
    EXPECT_EQ(frame.x, c.frame.x) << c.location;
    EXPECT_EQ(frame.y, c.frame.y) << c.location;
    EXPECT_EQ(frame.width, c.frame.width) << c.location;
    EXPECT_EQ(frame.height, c.frame.height) << c.location;
  }
  EXPECT_EQ(HMWatermarkPreset2::watermarkLocationRotate90Clockwise(0), 2);
  EXPECT_EQ(HMWatermarkPreset2::watermarkLocationRotate90Clockwise(6), 0);
  EXPECT_EQ(HMWatermarkPreset2::watermarkLocationRotate90Clockwise(9), 0);
}

TEST(WatermarkStamp, TheLogoAtItsOpacityAndRepeatedAlongItsRow) {
  QImage logo(20, 10, QImage::Format_RGB888);
  logo.fill(QColor(255, 255, 255));
  HMWatermarkPreset2 preset;
  preset.setSize(25);
  preset.setLocation(6);
  for (const auto& [opacity, expected] : {std::pair<float, int>{1.0f, 255}, std::pair<float, int>{0.5f, 128}}) {
    QImage photo(400, 300, QImage::Format_RGB888);
    photo.fill(QColor(0, 0, 0));
    const _QVRect frame = preset.createWatermarkFrame(_QVRect{0, 0, 400, 300}, false, _QVRect{0, 0, 20, 10});
    ASSERT_EQ(preset.createImage(photo, logo, frame, opacity), 0);
    EXPECT_TRUE(Near(Mean(photo, QRect(frame.x + 5, frame.y + 5, 10, 10)), QColor(expected, expected, expected)))
        << opacity;
    EXPECT_TRUE(Near(Mean(photo, QRect(300, 20, 10, 10)), QColor(0, 0, 0))) << "outside the frame";
  }
  // Repeated: tiles to the right edge, the last one cut.
  preset.setRepeat(true);
  preset.setLocation(0);
  QImage photo(400, 300, QImage::Format_RGB888);
  photo.fill(QColor(0, 0, 0));
  const _QVRect frame{150, 0, 100, 50};
  ASSERT_EQ(preset.createImage(photo, logo, frame, 1.0f), 0);
  EXPECT_TRUE(Near(Mean(photo, QRect(160, 10, 20, 20)), QColor(255, 255, 255)));
  EXPECT_TRUE(Near(Mean(photo, QRect(360, 10, 30, 20)), QColor(255, 255, 255))) << "the cut tile";
  EXPECT_TRUE(Near(Mean(photo, QRect(20, 10, 20, 20)), QColor(0, 0, 0))) << "no tiles to the left";
  EXPECT_TRUE(Near(Mean(photo, QRect(160, 80, 20, 20)), QColor(0, 0, 0))) << "no tiles below";
  EXPECT_EQ(preset.createImage(photo, QImage(), frame, 1.0f), 1005);
}

TEST(WatermarkText, LineBreaksStartNewLinesInsideTheBox) {
  HMWatermarkPreset2 preset;
  preset.setSize(50);
  preset.setLocation(8);
  preset.setInset(5);
  preset.setTextColor(QColor(255, 255, 255));
  // The rows the text reaches, for one line and for two.
  int rows[2] = {0, 0};
  int i = 0;
  for (const char* text : {"Zelk", "Zelk\nZelk"}) {
    preset.setText(text);
    QImage photo(400, 300, QImage::Format_RGB888);
    photo.fill(QColor(0, 0, 0));
    ASSERT_EQ(preset.createTextWatermark(photo, 1.0f), 0);
    int top = 300, bottom = -1, left = 400;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if (photo.pixelColor(x, y).red() > 128) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          left = std::min(left, x);
        }
    ASSERT_GE(bottom, 0) << text;
    // Inside the bottom-right box of half the photo, kept off the edges by the inset.
    EXPECT_GE(left, 400 - 200 - 20) << text;
    EXPECT_GE(top, 300 - 150 - 15) << text;
    EXPECT_LE(bottom, 300 - 15) << text;
    rows[i++] = bottom - top;
  }
  EXPECT_GT(rows[1], rows[0] * 3 / 2) << "two lines stand taller than one";
  // At opacity 0 the photo stays as it was.
  QImage photo(100, 100, QImage::Format_RGB888);
  photo.fill(QColor(10, 20, 30));
  ASSERT_EQ(preset.createTextWatermark(photo, 0.0f), 0);
  EXPECT_TRUE(Near(Mean(photo, QRect(0, 0, 100, 100)), QColor(10, 20, 30), 1));
}

// A family that is not installed draws as the system's general family does, never nothing.
TEST(WatermarkText, AFamilyNotInstalledDrawsInTheSystemsFamily) {
  QImage drawn[2];
  int i = 0;
  for (const QString& family :
       {QStringLiteral("No Such Family Zq"), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()}) {
    HMWatermarkPreset2 preset;
    preset.setSize(50);
    preset.setLocation(4);
    preset.setTextColor(QColor(255, 255, 255));
    preset.setFontFamily(family);
    preset.setText("Zelk 2027");
    drawn[i] = QImage(200, 100, QImage::Format_RGB888);
    drawn[i].fill(QColor(0, 0, 0));
    ASSERT_EQ(preset.createTextWatermark(drawn[i], 1.0f), 0);
    ++i;
  }
  EXPECT_GT(Mean(drawn[0], QRect(0, 0, 200, 100)).red(), 0) << "the text is drawn";
  EXPECT_EQ(drawn[0], drawn[1]);
}

// A list of families draws in its first installed one, each name trimmed ("A, B" finds " B").
TEST(WatermarkText, AFamilyListDrawsInItsFirstInstalledFamily) {
  QStringList installed;
  for (const QString& family : QFontDatabase::families())
    if (!QFontDatabase::isPrivateFamily(family)) installed << family;
  if (installed.size() < 2) GTEST_SKIP() << "fewer than two font families installed here";
  // The second installed family, not the system's: the list must be what picks it.
  QString wanted = installed[1];
  if (wanted == QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()) wanted = installed[0];
  QImage drawn[2];
  int i = 0;
  for (const QString& family : {QStringLiteral("No Such Family Zq,   ") + wanted, wanted}) {
    HMWatermarkPreset2 preset;
    preset.setSize(50);
    preset.setLocation(4);
    preset.setTextColor(QColor(255, 255, 255));
    preset.setFontFamily(family);
    preset.setText("Zelk 2027");
    drawn[i] = QImage(200, 100, QImage::Format_RGB888);
    drawn[i].fill(QColor(0, 0, 0));
    ASSERT_EQ(preset.createTextWatermark(drawn[i], 1.0f), 0);
    ++i;
  }
  EXPECT_EQ(drawn[0], drawn[1]);
}

// A stored size or inset outside 0-100 % is held there: the frame stays inside the photo.
TEST(WatermarkPlace, ASizeOrInsetOutOfRangeKeepsTheFrameOnThePhoto) {
  const struct {
    int size, inset;
    _QVRect frame;
  } cases[] = {
      {1000000000, 0, {0, 1000, 4000, 2000}},  // as 100 %
      {-50, 5, {3800, 2850, 0, 0}},            // as 0 %
      {10, 1000000000, {-400, -200, 400, 200}},  // inset as 100 %
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    HMWatermarkPreset2 preset;
    preset.setSize(c.size);
    preset.setInset(c.inset);
    preset.setLocation(8);
    const _QVRect frame = preset.createWatermarkFrame(_QVRect{0, 0, 4000, 3000}, false, _QVRect{0, 0, 1000, 500});
    EXPECT_EQ(frame.x, c.frame.x);
    EXPECT_EQ(frame.y, c.frame.y);
    EXPECT_EQ(frame.width, c.frame.width);
    EXPECT_EQ(frame.height, c.frame.height);
  }
  // A text watermark of such a size is drawn without overflowing its box.
  HMWatermarkPreset2 text;
  text.setSize(1000000000);
  text.setInset(-7);
  text.setText("Zelk");
  text.setTextColor(QColor(255, 255, 255));
  QImage photo(120, 80, QImage::Format_RGB888);
  photo.fill(QColor(0, 0, 0));
  EXPECT_EQ(text.createTextWatermark(photo, 1.0f), 0);
}

}  // namespace
