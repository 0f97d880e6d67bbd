// Files given the fields of their XMP sidecars: each kind written with its image data kept and its
// sidecar removed, a raw and a file without a sidecar left alone, a damaged or oversized sidecar or
// a read-only file stopping everything before any write, a failed write ending the run with the
// file and its sidecar as they were, and the question and the failure as the user sees them.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>

#include <functional>

#include "ZelkTestSupport.h"
#include "BrowseFixtures.h"
#include "HMEmbedFromSidecar.h"
#include "QVMetaDataSidecar.h"
#include "ZarvoMessageBox.h"

namespace {

QByteArray SidecarTestRead(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool SidecarTestWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString SidecarOf(const QString& path) {
  const QFileInfo info(path);
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".xmp"));
}

// A sidecar as another program writes one: a title, two keywords and a rating.
QByteArray SidecarPacket(const QString& title) {
  return QStringLiteral(
             "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
             "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
             "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
             "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li>"
             "</rdf:Alt></dc:title><dc:subject><rdf:Bag><rdf:li>Harbour</rdf:li><rdf:li>Boats</rdf:li></rdf:Bag>"
             "</dc:subject><xmp:Rating>4</xmp:Rating></rdf:Description></rdf:RDF></x:xmpmeta>\n"
             "<?xpacket end=\"w\"?>\n")
      .arg(title)
      .toUtf8();
}

// The JPEG's entropy-coded image data: from the first start-of-scan marker to the end.
QByteArray SidecarTestImageData(const QString& path) {
  const QByteArray bytes = SidecarTestRead(path);
  const qsizetype scan = bytes.indexOf(QByteArray("\xFF\xDA", 2));
  return scan < 0 ? QByteArray() : QCryptographicHash::hash(bytes.mid(scan), QCryptographicHash::Sha256);
}

QJsonObject SidecarTestExifTool(const QString& path) {
  QProcess tool;
  tool.start(QStringLiteral("exiftool"), {"-j", "-XMP:Title", "-XMP:Subject", "-XMP:Rating", path});
  if (!tool.waitForFinished(60000)) return {};
  return QJsonDocument::fromJson(tool.readAllStandardOutput()).array().at(0).toObject();
}

// The files of a folder that are neither photos nor sidecars of the fixture (a temporary copy left behind).
QStringList SidecarTestStrays(const QString& folder, const QStringList& known) {
  QStringList strays;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    if (!known.contains(name)) strays << name;
  return strays;
}

class EmbedFromSidecar : public browsetest::ServicesTest {
 protected:
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    ServicesTest::TearDown();
  }
  QString raw(const char* name) const { return fRoot + "/raw/" + name; }
  QString tiff() {
    const QString path = fRoot + "/sub/page.tif";
    EXPECT_TRUE(browsetest::RunProgram("/usr/bin/convert", {"-size", "60x40", "xc:rgb(200,40,40)", path}));
    return path;
  }
};

TEST_F(EmbedFromSidecar, EachKindTakesItsSidecarsFieldsAndLetsTheSidecarGo) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool or exiv2 reads the files back
  struct Case {
    QString path;
    bool imageDataHashed;
  };
  const QList<Case> cases{{jpeg(1), true}, {tiff(), false}, {raw("layers.psd"), false}, {raw("bench-001.dng"), false}};
  QStringList paths;
  for (const Case& c : cases) {
    ASSERT_TRUE(SidecarTestWrite(SidecarOf(c.path), SidecarPacket(QFileInfo(c.path).fileName())));
    paths << c.path;
  }
  // Left alone: a raw (its sidecar is where its metadata lives) and a JPEG without a sidecar.
  const QString cr2 = raw("bench-000.cr2");
  ASSERT_TRUE(SidecarTestWrite(SidecarOf(cr2), SidecarPacket("raw")));
  const QByteArray cr2Bytes = SidecarTestRead(cr2), plainBytes = SidecarTestRead(jpeg(2));
  paths << cr2 << jpeg(2);
  const QByteArray imageData = SidecarTestImageData(jpeg(1));
  ASSERT_FALSE(imageData.isEmpty());

  HMEmbedFromSidecar embed(paths);
  ASSERT_EQ(embed.check(), 0);
  EXPECT_EQ(embed.fileCount(), 4);
  embed.run();
  EXPECT_EQ(embed.written(), 4) << embed.failureCode() << " " << embed.failedPath().toStdString();
  EXPECT_EQ(embed.failureCode(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const QJsonObject read = SidecarTestExifTool(c.path);
    EXPECT_EQ(read.value("Title").toString(), QFileInfo(c.path).fileName());
    EXPECT_EQ(read.value("Subject").toArray(), (QJsonArray{"Harbour", "Boats"}));
    EXPECT_EQ(read.value("Rating").toInt(), 4);
    EXPECT_FALSE(QFileInfo::exists(SidecarOf(c.path)));
  }
  EXPECT_EQ(SidecarTestImageData(jpeg(1)), imageData);
  EXPECT_EQ(SidecarTestRead(cr2), cr2Bytes);
  EXPECT_TRUE(QFileInfo::exists(SidecarOf(cr2)));
  EXPECT_EQ(SidecarTestRead(jpeg(2)), plainBytes);
}

// Every sidecar is read before anything is written: one that cannot be taken, or a file that may
// not be written, stops the whole command with its code and path, and every file and sidecar stays.
TEST_F(EmbedFromSidecar, ARefusalFoundByTheCheckWritesNothing) {
  struct Case {
    const char* name;
    std::function<QString(const QString&)> spoil;  // spoils the second photo, answers the path to blame
    int code;
  };
  const QList<Case> cases{
      {"damaged sidecar",
       [](const QString& photo) {
         const QString sidecar = SidecarOf(photo);
         EXPECT_TRUE(SidecarTestWrite(sidecar, "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description"));
         return sidecar;
       },
       -1},
      {"oversized sidecar",
       [](const QString& photo) {
         const QString sidecar = SidecarOf(photo);
         EXPECT_TRUE(SidecarTestWrite(sidecar, SidecarPacket("big") + QByteArray(kQVMetaDataXMPMaxBytes, ' ')));
         return sidecar;
       },
       1025},
      {"read-only photo",
       [](const QString& photo) {
         EXPECT_TRUE(QFile::setPermissions(photo, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
         return photo;
       },
       1003},
      {"photo gone",
       [](const QString& photo) {
         EXPECT_TRUE(QFile::remove(photo));
         return photo;
       },
       1016},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i : {3, 4, 5}) ASSERT_TRUE(SidecarTestWrite(SidecarOf(jpeg(i)), SidecarPacket("Never")));
    const QString blamed = c.spoil(jpeg(4));
    QMap<QString, QByteArray> before;
    for (int i : {3, 4, 5}) before[jpeg(i)] = SidecarTestRead(jpeg(i)), before[SidecarOf(jpeg(i))] = SidecarTestRead(SidecarOf(jpeg(i)));
    HMEmbedFromSidecar embed({jpeg(3), jpeg(4), jpeg(5)});
    QString failed;
    const int rc = embed.check(&failed);
    if (c.code < 0)
      EXPECT_NE(rc, 0);
    else
      EXPECT_EQ(rc, c.code);
    EXPECT_EQ(failed, blamed);
    // The refusal is shown and nothing is asked or written.
    QList<ZarvoMessageBoxRecord> shown;
    ZarvoMessageBox::setResponder([&shown](const ZarvoMessageBoxRecord& r) {
      shown << r;
      return QStringLiteral("OK");
    });
    EXPECT_FALSE(embed.preflight(true, nullptr));
    ZarvoMessageBox::setResponder({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).title, "Embed Metadata");
    EXPECT_TRUE(shown.at(0).text.contains(blamed)) << shown.at(0).text.toStdString();
    EXPECT_TRUE(shown.at(0).text.contains("Nothing was changed")) << shown.at(0).text.toStdString();
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
      EXPECT_EQ(SidecarTestRead(it.key()), it.value()) << it.key().toStdString();
    QFile::setPermissions(jpeg(4), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  }
}

// A write that fails ends the run: that file and its sidecar stay byte for byte, no temporary copy
// is left, the files after it are not touched, and the user is told which file and why.
TEST_F(EmbedFromSidecar, AFailedWriteEndsTheRunLeavingTheFileAsItWas) {
  ZELK_SKIP_WITHOUT_CHILDREN();  // exiftool or exiv2 reads the files back
  const QString psd = raw("layers.psd");
  QByteArray damaged = SidecarTestRead(psd);
  damaged.truncate(damaged.size() / 2);
  ASSERT_TRUE(SidecarTestWrite(psd, damaged));
  const QStringList photos{jpeg(6), psd, jpeg(7)};
  for (const QString& p : photos) ASSERT_TRUE(SidecarTestWrite(SidecarOf(p), SidecarPacket("Kept")));
  const QByteArray sidecar = SidecarTestRead(SidecarOf(psd)), last = SidecarTestRead(jpeg(7));
  const QStringList rawNames = QDir(fRoot + "/raw").entryList(QDir::Files | QDir::Hidden);

  HMEmbedFromSidecar embed(photos);
  ASSERT_EQ(embed.check(), 0);
  QList<ZarvoMessageBoxRecord> shown;
  ZarvoMessageBox::setResponder([&shown](const ZarvoMessageBoxRecord& r) {
    shown << r;
    return QStringLiteral("OK");
  });
  const int rc = embed.burn(nullptr);
  ZarvoMessageBox::setResponder({});
  EXPECT_NE(rc, 0);
  EXPECT_NE(rc, 1025);
  EXPECT_EQ(embed.written(), 1);
  EXPECT_EQ(embed.failedPath(), psd);
  EXPECT_EQ(SidecarTestRead(psd), damaged);
  EXPECT_EQ(SidecarTestRead(SidecarOf(psd)), sidecar);
  EXPECT_EQ(SidecarTestStrays(fRoot + "/raw", rawNames), QStringList());
  EXPECT_EQ(SidecarTestRead(jpeg(7)), last);
  EXPECT_TRUE(QFileInfo::exists(SidecarOf(jpeg(7))));
  EXPECT_EQ(SidecarTestExifTool(jpeg(6)).value("Title").toString(), "Kept");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.at(0).text.contains(psd)) << shown.at(0).text.toStdString();
  EXPECT_TRUE(shown.at(0).text.contains(QStringLiteral("error %1").arg(rc))) << shown.at(0).text.toStdString();
  EXPECT_TRUE(shown.at(0).text.contains("1 of 3")) << shown.at(0).text.toStdString();
}

TEST_F(EmbedFromSidecar, TheQuestionCountsThePhotosAndOnlyOkGoesAhead) {
  struct Case {
    QStringList photos;
    QString answer;
    bool goes;
    QString counted;
  };
  const QList<Case> cases{{{jpeg(8)}, "OK", true, "embed metadata for 1 photo."},
                          {{jpeg(8), jpeg(9)}, "OK", true, "embed metadata for 2 photos."},
                          {{jpeg(8), jpeg(9)}, "Cancel", false, "embed metadata for 2 photos."},
                          {{jpeg(8)}, "", false, "embed metadata for 1 photo."}};  // Escape
  for (int i : {8, 9}) ASSERT_TRUE(SidecarTestWrite(SidecarOf(jpeg(i)), SidecarPacket("Asked")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.toStdString());
    QList<ZarvoMessageBoxRecord> shown;
    ZarvoMessageBox::setResponder([&shown, &c](const ZarvoMessageBoxRecord& r) {
      shown << r;
      return c.answer;
    });
    HMEmbedFromSidecar embed(c.photos);
    EXPECT_EQ(embed.preflight(true, nullptr), c.goes);
    ZarvoMessageBox::setResponder({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0).title, "Embed Metadata");
    EXPECT_TRUE(shown.at(0).text.contains(c.counted)) << shown.at(0).text.toStdString();
    EXPECT_EQ(shown.at(0).buttons, (QStringList{"OK", "Cancel"}));
  }
  // Without the question, and with nothing to embed, nothing is asked.
  ZarvoMessageBox::setResponder([](const ZarvoMessageBoxRecord&) -> QString {
    ADD_FAILURE() << "asked";
    return {};
  });
  EXPECT_TRUE(HMEmbedFromSidecar({jpeg(8)}).preflight(false, nullptr));
  EXPECT_FALSE(HMEmbedFromSidecar({jpeg(10)}).preflight(true, nullptr));
  // Both sidecars are still there: asking wrote nothing.
  for (int i : {8, 9}) EXPECT_TRUE(QFileInfo::exists(SidecarOf(jpeg(i))));
}

}  // namespace
