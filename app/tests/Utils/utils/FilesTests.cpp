// File tests through the document framework: format types by extension, which files open as
// RGB documents for editing (not a missing, text or misnamed file, nor a folder), and the smart-document test of a file
// that has none, and which layered photo documents are scaled-down proxies.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "HMUtils.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVQtCF.h"
#include "UtilsTestSupport.h"

namespace {

TEST(UtilsFiles, FormatTypeByExtension) {
  struct Row {
    const char* path;
    int want;
  };
  const Row rows[] = {{"/p/a.jpg", 2}, {"/p/a.NEF", 5}, {"/p/a.psd", 4}, {"/p/a.tif", 3},
                      {"/p/a.gif", 0}, {"/p/noext", 0}, {"", 0}};
  for (const Row& row : rows) EXPECT_EQ(HMUtils::fileFormatType(row.path), row.want) << row.path;
}

TEST(UtilsFiles, SupportedForEditOnlyWhenAnRGBDocumentOpens) {
  QString folder = utilstest::Home() + "/files";
  QVQtPathUtils::createFolder(QVQtPath(folder, true));
  QImage rgb(8, 8, QImage::Format_RGB32);
  rgb.fill(Qt::red);
  ASSERT_TRUE(rgb.save(folder + "/rgb.jpg", "JPG"));
  utilstest::Touch(folder + "/notes.txt");
  utilstest::Touch(folder + "/text.jpg");
  struct Row {
    QString path;
    bool want;
  };
  const Row rows[] = {
      {folder + "/rgb.jpg", true},
      {folder + "/missing.jpg", false},
      {folder + "/notes.txt", false},
      {folder + "/text.jpg", false},
      {folder, false},
      {"", false},
  };
  for (const Row& row : rows) {
    QVQtPath path(row.path);
    EXPECT_EQ(HMUtils::fileSupportedForEdit(path), row.want) << row.path.toStdString();
  }
  QVQtPath jpeg(folder + "/rgb.jpg");
  EXPECT_FALSE(HMUtils::isSmart(jpeg));
  EXPECT_EQ(HMUtils::getSmartRSRCCopy(jpeg), nullptr);
}

TEST(UtilsFiles, ProxyFilesAreToldByTheirMarker) {
  // A layered photo document saved from a JPEG, once as itself and once marked as a
  // scaled-down proxy; a copy of the proxy under another extension is not read.
  QString folder = utilstest::Home() + "/proxies";
  QVQtPathUtils::createFolder(QVQtPath(folder, true));
  QImage rgb(24, 16, QImage::Format_RGB32);
  rgb.fill(QColor(40, 120, 200));
  ASSERT_TRUE(rgb.save(folder + "/source.jpg", "JPG"));
  QVQtPath source(folder + "/source.jpg");
  QVQtCF::Ref<CFURLRef> sourceUrl(QVQtPathUtils::createURL(source));
  QVDocRef doc = nullptr;
  ASSERT_EQ(QVImageFormatCreateDocFromFile(sourceUrl.get(), nullptr, nullptr, &doc), 0);
  auto save = [&](const QString& name) {
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(folder + name)));
    return QVImageFormatSaveDoc(url.get(), kQVImageFormatQVPhoto, nullptr, doc, nullptr);
  };
  ASSERT_EQ(save("/plain.qvphoto"), 0);
  QVDocSetScaledProxy(doc, true);
  ASSERT_EQ(save("/proxy.QVPHOTO"), 0);
  QVDocRelease(doc);
  ASSERT_TRUE(QFile::copy(folder + "/proxy.QVPHOTO", folder + "/proxy.psd"));
  struct Row {
    QString name;
    bool want;
  };
  const Row rows[] = {{"/proxy.QVPHOTO", true},
                      {"/plain.qvphoto", false},
                      {"/proxy.psd", false},
                      {"/source.jpg", false},
                      {"/missing.qvphoto", false}};
  for (const Row& row : rows) {
    QVQtPath path(folder + row.name);
    EXPECT_EQ(HMUtils::fileIsProxy(path), row.want) << row.name.toStdString();
  }
  QVQtPath empty;
  EXPECT_FALSE(HMUtils::fileIsProxy(empty));
}

}  // namespace
