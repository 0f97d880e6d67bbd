// The catalogue's keywords as a tree: each keyword a path of levels joined by "|" with the
// number of photos that carry it. Counted copies, made by QVExploreMetadataModel; the static
// helpers give the one form every keyword is stored and compared in.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "CBaseCore.h"

class QVExploreHierarchicalKeywordsModel : public CBaseCore {
 public:
  // What a keyword may be at most.
  static constexpr int kMaxLevels = 64;
  static constexpr int kMaxBytes = 4096;

  QVExploreHierarchicalKeywordsModel() = default;

  // Levels trimmed, empty levels dropped, joined by "|".
  static QString condenseHierarchicalKeyword(const QString& keyword);
  // The display form: levels joined by " > ".
  static QString formatHierarchicalKeyword(const QString& keyword);
  // Whether a condensed keyword fits the limits (not empty, at most 64 levels and 4,096 bytes).
  static bool isValidKeyword(const QString& condensed);
  // Whether flat is one of the levels of an entry of list (exactly).
  static bool keywordInHierarchicalList(const QString& flat, const QStringList& list);
  // A photo's keywords without each removed one (with below, without every keyword under one too)
  // and without the single words a removed keyword's levels name, unless a keyword kept still has
  // that word among its levels. All condensed paths, compared exactly; the order is kept.
  static QStringList withoutKeywords(const QStringList& carried, const QStringList& removed, bool below);

  // Adds a keyword (and the levels above it) with count photos; removes one (and everything
  // below it).
  void add(const QString& keyword, int count = 0);
  void remove(const QString& keyword);
  // A keyword with levels, or one this model holds below another.
  bool isHierarchicalKeyword(const QString& keyword) const;
  // True when the model holds the keyword in another form (another case or spacing), which is
  // then in *normalized; false (and the condensed form) otherwise.
  bool normalizeKeywordToMKL(const QString& keyword, QString* normalized) const;

  bool contains(const QString& keyword) const { return fCounts.contains(keyword); }
  QStringList keywords() const { return fCounts.keys(); }
  QStringList children(const QString& keyword) const;
  // Photos carrying the keyword itself, and the keyword or one below it.
  int count(const QString& keyword) const { return fCounts.value(keyword, 0); }
  int totalCount(const QString& keyword) const;

 protected:
  ~QVExploreHierarchicalKeywordsModel() override = default;

 private:
  QMap<QString, int> fCounts;  // path → photos
};
