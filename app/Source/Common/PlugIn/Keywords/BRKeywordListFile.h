// The keyword list file: the catalogue's keywords written one level a line, indented by tabs,
// and read back into keyword paths, with bounds on what a file may ask.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QVExploreHierarchicalKeywordsModel;

class BRKeywordListFile {
 public:
  static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
  static constexpr int kMaxLineBytes = 4096;
  static constexpr int kMaxLevels = 64;

  // n tabs (none for n of 0 or less).
  static QString indent(int n);
  // The file's bytes for keywords (sorted here in natural order), each line ended by lineEnd;
  // model (may be null) says which keywords have levels.
  static QByteArray exportBytes(const QStringList& keywords, const QVExploreHierarchicalKeywordsModel* model,
                                const QByteArray& lineEnd);
  // Writes bytes as the file at path through a temporary file beside it: true once it is in
  // place; false leaves a file there before untouched.
  static bool write(const QString& path, const QByteArray& bytes);
  // The distinct keyword paths of a file in file order. UTF-8 (a byte-order mark of UTF-8 or
  // UTF-16 is followed; bytes that are no UTF-8 become replacement characters, logged once).
  // 0; 1005 for a file over 16 MB, a line over 4,096 bytes or a keyword of more than 64 levels
  // (nothing is given then); an unreadable file gives 0 and no keyword.
  static int parse(const QString& path, QStringList* outKeywords);
  static int parseBytes(const QByteArray& bytes, QStringList* outKeywords);
};
