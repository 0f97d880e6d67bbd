// Stand-in of the keywords pane until the keywords pane is built: the life-cycle calls,
// journalled; it lists no keyword, so it never asks for a keyword search.
#pragma once

#include "BRPaneStandIn.h"

#include <QStringList>

class ZarvoScrollArea;

class BRKeywordsPane : public BRPaneStandIn {
  Q_OBJECT

 public:
  BRKeywordsPane(BRController*, ZarvoScrollArea*) : BRPaneStandIn(QStringLiteral("BRKeywordsPane")) {}
  int initialize() { return BRPaneStandIn::initialize(nullptr); }
  void updateHeight() {}
  int statsUpdates() const { return fStatsUpdates; }
  QStringList keywords() const { return fKeywords; }

 private:
  int fStatsUpdates = 0;
  QStringList fKeywords;

 public:
 signals:
  void searchForKeywords(const QStringList& keywords);
  void updateKeywordSearch(const QString& oldKeyword, const QString& newKeyword);
 public slots:
  void updatePhotoStats() { ++fStatsUpdates; }
  // A new keyword of the catalogue, kept once.
  void addKeyword(const QString& keyword) {
    if (!fKeywords.contains(keyword)) fKeywords.append(keyword);
  }
};
