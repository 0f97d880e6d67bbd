// One keyword list file's lines turned into keyword paths: a line's tab indentation says its
// level, its trimmed text joins the texts of the lines above it at lower levels.
#pragma once

#include <QString>
#include <QStringList>

class BRKeywordFileParser {
 public:
  // Consumes one line; true when it gave a keyword (levels joined by "|") in *keyword.
  bool parseLine(const QString& line, QString* keyword);

 private:
  QStringList fPath;
  int fFirstDepth = 0;
  int fLastDepth = 0;
};
