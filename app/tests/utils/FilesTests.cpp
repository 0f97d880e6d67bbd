// File tests through the document framework: format types by extension, which files open as
// RGB documents for editing (not a missing, text or misnamed file, nor a folder), and the smart-document test of a file
// that has none.
#include <gtest/gtest.h>

#include <QImage>

#include "HMUtils.h"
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

}  // namespace
