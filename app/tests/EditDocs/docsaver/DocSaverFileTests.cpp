// The edit-stack builder and saver: a controller holding its document and settings, layered and
// flattened writes, the written path, a destination replaced only by a whole file with its mode,
// and refusals (read-only files and what is not a file among them).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <iterator>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "DocSaverTestSupport.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "SaveTargets.h"

namespace {

class StackDocSave : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

  // A document read from a JPEG of the size (one layer); null when it does not open.
  QVDocRef Open(const QString& path) const { return docsavertest::ReadFileDoc(path); }
  QVDocRef Photo(const QString& name, int width, int height) const {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    EXPECT_TRUE(image.save(Path(name), "JPEG"));
    return Open(Path(name));
  }
  static QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir;
};

TEST_F(StackDocSave, BuilderMakesAControllerHoldingTheDocumentAndItsSettings) {
  QVCoreStackDocCtrlr* controller = reinterpret_cast<QVCoreStackDocCtrlr*>(0x1);
  EXPECT_EQ(
      QVCoreStackDocBuilder::makeDocCtrlr(nullptr, nullptr, QVExploreKey(), 1, false, false, true, nullptr, controller),
      1005);
  EXPECT_EQ(controller, nullptr);

  QVDocRef doc = Photo("a.jpg", 20, 10);
  ASSERT_NE(doc, nullptr);
  const QByteArray settings("settings bytes");
  QVQtCF::Ref<CFDataRef> data(
      CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(settings.constData()), CFIndex(settings.size())));
  const QVExploreKey key(QVExploreKey::kOriginCatalogue, 42);
  ASSERT_EQ(QVCoreStackDocBuilder::makeDocCtrlr(doc, data.get(), key, 4, false, false, true, nullptr, controller), 0);
  ASSERT_NE(controller, nullptr);
  // The controller keeps the document after the caller's reference goes.
  QVDocRelease(doc);
  EXPECT_EQ(QVDocGetBounds(controller->doc()).width, 20);
  EXPECT_EQ(controller->settings(), settings);
  EXPECT_EQ(controller->key(), key);
  EXPECT_EQ(controller->RefCount(), 1);
  controller->setDoc(controller->doc());  // the one it holds: kept alive
  EXPECT_EQ(QVDocGetBounds(controller->doc()).height, 10);
  controller->Release();
}

TEST_F(StackDocSave, WritesLayeredAndFlattenedFormatsAndReplacesTheDestination) {
  QVDocRef doc = Photo("in.jpg", 24, 16);
  ASSERT_NE(doc, nullptr);
  QVCoreStackDocCtrlr* controller = nullptr;
  ASSERT_EQ(
      QVCoreStackDocBuilder::makeDocCtrlr(doc, nullptr, QVExploreKey(), 1, false, false, true, nullptr, controller), 0);
  QVDocRelease(doc);
  struct Case {
    const char* name;
    int format;  // 0: from the extension
    int type;    // what the file reads as
  } cases[] = {{"out.psd", 0, 4}, {"out.tif", 0, 3}, {"named.bin", 4, 4}, {"in.jpg", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVCoreStackDocSave saver;
    saver.setFileFormat(c.format);
    saver.setResolution(300);
    saver.setResolutionUnit(1);
    saver.setSaveCopy(true);
    const QByteArray before = Bytes(Path(c.name));
    ASSERT_EQ(saver.saveFile(nullptr, QVQtPath(Path(c.name)), controller, nullptr), 0);
    EXPECT_EQ(saver.writtenPath().path(), Path(c.name));
    EXPECT_NE(Bytes(Path(c.name)), before);
    if (c.format != 0) {
      // Written in the named format whatever the extension says.
      EXPECT_EQ(Bytes(Path(c.name)).left(c.type == 4 ? 4 : 2),
                c.type == 4 ? QByteArray("8BPS") : QByteArray("\xff\xd8"));
      if (QString::fromLatin1(c.name).endsWith(QLatin1String(".bin"))) continue;
    }
    QVDocRef written = Open(Path(c.name));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(QVDocGetBounds(written).width, 24);
    EXPECT_EQ(QVDocGetBounds(written).height, 16);
    EXPECT_GE(QVDocGetLayerCount(written), 1);
    QVDocRelease(written);
  }
  // Nothing but the files written is left in the folder: the temporary files went with the swap.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 4);
  controller->Release();
}

// What stands at the destination decides: a file keeps its permission bits through the save; a
// read-only file, a FIFO and a folder are refused before a byte is written and stay as they
// were; a link is itself replaced by the new file; nothing temporary is left beside them.
TEST_F(StackDocSave, TheDestinationKeepsItsModeAndOnlyAWritableFileIsReplaced) {
  QVDocRef doc = Photo("in.jpg", 12, 8);
  ASSERT_NE(doc, nullptr);
  QVCoreStackDocCtrlr* controller = nullptr;
  ASSERT_EQ(
      QVCoreStackDocBuilder::makeDocCtrlr(doc, nullptr, QVExploreKey(), 1, false, false, true, nullptr, controller), 0);
  QVDocRelease(doc);
  std::vector<zelktest::SaveTarget> targets = zelktest::SaveTargets("shared.tif");
  targets.push_back({"new.psd", [](const std::string&) {}, 0, S_IFREG | 0644});  // 0666 less the umask
  const mode_t mask = ::umask(022);
  for (const zelktest::SaveTarget& target : targets) {
    SCOPED_TRACE(target.name);
    const QString path = Path(target.name.c_str());
    target.make(path.toStdString());
    QVCoreStackDocSave saver;
    saver.setFileFormat(0);  // the format the extension names, written at the path given
    saver.setSaveCopy(true);
    EXPECT_EQ(saver.saveFile(nullptr, QVQtPath(path), controller, nullptr), target.result);
    zelktest::ExpectSaveTargetAfter(target, path.toStdString());
  }
  ::umask(mask);
  const QStringList left =
      QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
  EXPECT_EQ(left.size(), int(targets.size()) + 1) << left.join(' ').toStdString();
  controller->Release();
}

TEST_F(StackDocSave, RefusalsLeaveTheDestinationAsItWas) {
  QVDocRef doc = Photo("in.jpg", 8, 8);
  ASSERT_NE(doc, nullptr);
  QVCoreStackDocCtrlr* controller = nullptr;
  ASSERT_EQ(
      QVCoreStackDocBuilder::makeDocCtrlr(doc, nullptr, QVExploreKey(), 1, false, false, true, nullptr, controller), 0);
  QVDocRelease(doc);
  const QByteArray original = Bytes(Path("in.jpg"));
  QVCoreStackDocSave saver;
  // A format it does not write, named or by the extension.
  saver.setFileFormat(5);
  EXPECT_EQ(saver.saveFile(nullptr, QVQtPath(Path("in.jpg")), controller, nullptr), 1025);
  saver.setFileFormat(0);
  {
    QFile other(Path("notes.xyz"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep");
  }
  EXPECT_EQ(saver.saveFile(nullptr, QVQtPath(Path("notes.xyz")), controller, nullptr), 1025);
  EXPECT_EQ(Bytes(Path("notes.xyz")), QByteArray("keep"));
  EXPECT_EQ(Bytes(Path("in.jpg")), original);
  // No controller (1026), or no path (1005).
  EXPECT_EQ(saver.saveFile(nullptr, QVQtPath(Path("out.psd")), nullptr, nullptr), 1026);
  EXPECT_EQ(saver.saveFile(nullptr, QVQtPath(), controller, nullptr), 1005);
  EXPECT_TRUE(saver.writtenPath().isEmpty());
  EXPECT_FALSE(QFile::exists(Path("out.psd")));
  controller->Release();
}

}  // namespace
