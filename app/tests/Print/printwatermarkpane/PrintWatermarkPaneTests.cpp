// The print window's watermark pane: a logo taken in under a name no logo has and never over a
// file, only pictures that decode within the limits (not a link, a FIFO, a fake or a giant), the
// chosen logo handed to the controller, and an old record's size and opacity read sensibly.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

#include "HMWatermarkPreset2.h"
#include "QVPrintController.h"
#include "QVPrintPaneWatermark.h"

namespace {

QByteArray Digest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A PNG whose header claims width x height (no picture data follows).
void WriteClaimingPng(const QString& path, quint32 width, quint32 height) {
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray ihdr("IHDR");
  quint32 be = qToBigEndian(width);
  ihdr.append(reinterpret_cast<const char*>(&be), 4);
  be = qToBigEndian(height);
  ihdr.append(reinterpret_cast<const char*>(&be), 4);
  ihdr.append("\x08\x02\x00\x00\x00", 5);
  quint32 length = qToBigEndian(quint32(13));
  png.append(reinterpret_cast<const char*>(&length), 4);
  png.append(ihdr);
  png.append("\0\0\0\0", 4);  // the checksum is not looked at before the size
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(png);
}

class PrintWatermarkPane : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMWatermarkPreset2::watermarkPath(true, true, fFolder), 0);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::black);
    ASSERT_TRUE(logo.save(fSource.filePath("logo.png")));
  }
  void TearDown() override { QVPrintPaneWatermark::sOpenQuestionForTesting = nullptr; }

  QStringList Stored() const { return QDir(fFolder.path()).entryList(QDir::Files, QDir::Name); }

  QVQtPath fFolder;
  QTemporaryDir fSourceDir;
  QDir fSource{fSourceDir.path()};
};

TEST_F(PrintWatermarkPane, ALogoIsTakenInUnderANameNoLogoHas) {
  QString stored;
  ASSERT_EQ(QVPrintPaneWatermark::importLogo(fSource.filePath("logo.png"), stored), 0);
  EXPECT_EQ(stored, "logo.png");
  const QByteArray first = Digest(QDir(fFolder.path()).filePath("logo.png"));
  // Another picture of the same name goes beside it; the first stays as it was.
  QImage other(30, 30, QImage::Format_RGB32);
  other.fill(Qt::white);
  ASSERT_TRUE(other.save(fSource.filePath("logo.png")));
  ASSERT_EQ(QVPrintPaneWatermark::importLogo(fSource.filePath("logo.png"), stored), 0);
  EXPECT_EQ(stored, "logo 2.png");
  EXPECT_EQ(Digest(QDir(fFolder.path()).filePath("logo.png")), first);
  EXPECT_EQ(Stored(), (QStringList{"logo 2.png", "logo.png"}));
  struct stat info {};
  ASSERT_EQ(stat(QFile::encodeName(QDir(fFolder.path()).filePath("logo 2.png")).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PrintWatermarkPane, WhatIsNoUsablePictureIsRefusedAndNothingCopied) {
  QFile fake(fSource.filePath("fake.png"));
  ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
  fake.write("not a picture at all");
  fake.close();
  WriteClaimingPng(fSource.filePath("giant.png"), 100000, 100000);
  ASSERT_EQ(symlink(QFile::encodeName(fSource.filePath("logo.png")).constData(),
                    QFile::encodeName(fSource.filePath("link.png")).constData()),
            0);
  ASSERT_EQ(mkfifo(QFile::encodeName(fSource.filePath("pipe.png")).constData(), 0600), 0);
  const struct {
    const char* name;
    int code;
  } cases[] = {{"fake.png", 1005}, {"giant.png", 1002}, {"link.png", 1005}, {"pipe.png", 1005}, {"none.png", 1005}};
  for (const auto& c : cases) {
    QString stored;
    EXPECT_EQ(QVPrintPaneWatermark::importLogo(fSource.filePath(c.name), stored), c.code) << c.name;
    EXPECT_TRUE(stored.isEmpty()) << c.name;
  }
  EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(PrintWatermarkPane, TheChosenLogoGoesToTheController) {
  QVPrintController controller(nullptr, nullptr);
  HMWatermarkPreset2 old;
  old.setSize(1);
  old.setOpacity(0);
  controller.setWatermarkPreset(true, old);
  QVPrintPaneWatermark pane(&controller, nullptr);
  // An old record's size 1 and opacity 0 read as the middle size at full strength.
  EXPECT_EQ(pane.currentPreset().size(), 50);
  EXPECT_EQ(pane.currentPreset().opacity(), 100);
  EXPECT_TRUE(pane.isOnOffChecked());

  QString answer;
  QVPrintPaneWatermark::sOpenQuestionForTesting = [&answer] { return answer; };
  pane.chooseLogo();  // cancelled
  EXPECT_TRUE(Stored().isEmpty());
  answer = fSource.filePath("logo.png");
  pane.chooseLogo();
  EXPECT_EQ(Stored(), QStringList{"logo.png"});
  EXPECT_EQ(controller.watermarkPreset().imageName(), "logo.png");
  EXPECT_TRUE(controller.watermarkPreset().user());
  EXPECT_EQ(pane.findChild<QComboBox*>("mLogoCombo")->currentText(), "logo.png");
}

}  // namespace
