// The keyword list file: the exported bytes of the catalogue's keywords (tabs per level, the line
// end written after every line), the lines read back into keyword paths, the bounds on what a
// file may ask, and a write that fails reported while a file already there stays as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "BRKeywordFileParser.h"
#include "BRKeywordListFile.h"
#include "CBaseCore.h"
#include "QVExploreHierarchicalKeywordsModel.h"

namespace {

using Model = QVExploreHierarchicalKeywordsModel;

TEST(KeywordListExport, TheBytesOfTheExamples) {
  QVRef<Model> model(new Model());
  for (const char* keyword : {"Animals|Birds|Eagle", "Animals|Birds|Owl", "a||b"}) model->add(keyword);
  const struct {
    const char* what;
    QStringList keywords;
    QByteArray lineEnd;
    QByteArray bytes;
  } rows[] = {
      {"nothing", {}, "\r\n", ""},
      {"one keyword, line feed", {"Travel"}, "\n", "Travel\n"},
      {"one keyword, carriage return and line feed", {"Travel"}, "\r\n", "Travel\r\n"},
      {"ancestors repeated, not merged",
       {"Animals|Birds|Owl", "Animals|Birds|Eagle"},
       "\n",
       "Animals\n\tBirds\n\t\tEagle\nAnimals\n\tBirds\n\t\tOwl\n"},
      {"the levels first in natural order",
       {"Animals|Birds|Owl", "Animals", "Animals|Birds"},
       "\n",
       "Animals\nAnimals\n\tBirds\nAnimals\n\tBirds\n\t\tOwl\n"},
      {"an empty level is a line of tabs", {"a||b"}, "\n", "a\n\t\n\t\tb\n"},
      {"natural order of numbers", {"Shot 10", "Shot 9"}, "\n", "Shot 9\nShot 10\n"},
      {"UTF-8 without a byte-order mark", {"Köln"}, "\n", "K\xc3\xb6ln\n"},
  };
  for (const auto& row : rows) {
    const QByteArray bytes = BRKeywordListFile::exportBytes(row.keywords, model.get(), row.lineEnd);
    EXPECT_EQ(bytes, row.bytes) << row.what;
  }
  EXPECT_EQ(BRKeywordListFile::exportBytes({"Travel"}, model.get(), "\r\n").size(), 8);
  EXPECT_EQ(BRKeywordListFile::indent(3), "\t\t\t");
  EXPECT_EQ(BRKeywordListFile::indent(-1), "");
}

TEST(KeywordListImport, LinesBecomePathsByTheirTabs) {
  const struct {
    const char* what;
    QByteArray bytes;
    QStringList keywords;
  } rows[] = {
      {"the five-line example",
       "Animals\n\tDogs\n\t\tPoodle\n\tCats\nPlants\n",
       {"Animals", "Animals|Dogs", "Animals|Dogs|Poodle", "Animals|Cats", "Plants"}},
      {"a deeper line adds one level", "A\n\t\t\tB\n", {"A", "A|B"}},
      {"back to depth 1 after 0 to 3", "A\n\tB\n\t\tC\n\t\t\tD\n\tE\n", {"A", "A|B", "A|B|C", "A|B|C|D", "A|E"}},
      {"after depths 0 and 3, depth 1 empties the path", "A\n\t\t\tB\n\tC\n", {"A", "A|B", "C"}},
      {"[~ starts a new tree", "A\n\tB\n[~ next\n\t\tC\n", {"A", "A|B", "C"}},
      {"{ lines and blank lines leave the path", "A\n{ note\n\n\tB\n", {"A", "A|B"}},
      {"spaces do not indent, names are trimmed", "A\n   B  \n\t C \n", {"A", "B", "B|C"}},
      {"a keyword twice is read once", "A\n\tB\nA\n\tB\n", {"A", "A|B"}},
      {"carriage returns and a UTF-8 mark",
       "\xEF\xBB\xBF"
       "A\r\n\tB\r\n",
       {"A", "A|B"}},
  };
  for (const auto& row : rows) {
    QStringList keywords;
    EXPECT_EQ(BRKeywordListFile::parseBytes(row.bytes, &keywords), 0) << row.what;
    EXPECT_EQ(keywords, row.keywords) << row.what;
  }
  // UTF-16 with its byte-order mark.
  QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  QStringList keywords;
  EXPECT_EQ(BRKeywordListFile::parseBytes(utf16(QStringLiteral("Orte\n\tKöln\n")), &keywords), 0);
  EXPECT_EQ(keywords, (QStringList{"Orte", "Orte|Köln"}));
  // Bytes that are no UTF-8 are read with replacement characters.
  EXPECT_EQ(BRKeywordListFile::parseBytes("K\xf6ln\n", &keywords), 0);
  EXPECT_EQ(keywords, QStringList{QStringLiteral("K\uFFFDln")});
}

TEST(KeywordListImport, AFileBeyondTheBoundsGivesNothing) {
  QStringList keywords{"left over"};
  QByteArray deep;
  for (int i = 0; i <= 64; ++i) deep += QByteArray(i, '\t') + "level\n";
  const struct {
    const char* what;
    QByteArray bytes;
  } rows[] = {
      {"more than 16 MB", QByteArray(16 * 1024 * 1024 + 1, 'a')},
      {"a line over 4,096 bytes", "A\n" + QByteArray(4097, 'b') + "\n"},
      {"more than 64 levels", deep},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(BRKeywordListFile::parseBytes(row.bytes, &keywords), 1005) << row.what;
    EXPECT_TRUE(keywords.isEmpty()) << row.what;
  }
  // 64 levels are still read.
  QByteArray fits;
  for (int i = 0; i < 64; ++i) fits += QByteArray(i, '\t') + "level\n";
  EXPECT_EQ(BRKeywordListFile::parseBytes(fits, &keywords), 0);
  EXPECT_EQ(keywords.last().count('|'), 63);
}

TEST(KeywordListFile, AWriteThatFailsIsReportedAndTheFileThereStays) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("Keyword List.txt");
  ASSERT_TRUE(BRKeywordListFile::write(path, "Travel\r\n"));
  QStringList keywords;
  ASSERT_EQ(BRKeywordListFile::parse(path, &keywords), 0);
  EXPECT_EQ(keywords, QStringList{"Travel"});
  // A folder that is not there cannot take the file.
  EXPECT_FALSE(BRKeywordListFile::write(dir.filePath("gone/Keyword List.txt"), "x\n"));
  // A path that is a folder: the write fails and the folder stays a folder.
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
  EXPECT_FALSE(BRKeywordListFile::write(dir.filePath("taken"), "x\n"));
  EXPECT_TRUE(QFileInfo(dir.filePath("taken")).isDir());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "Travel\r\n");
  // An unreadable file gives no keyword and no refusal.
  EXPECT_EQ(BRKeywordListFile::parse(dir.filePath("none.txt"), &keywords), 0);
  EXPECT_TRUE(keywords.isEmpty());
}

}  // namespace
