// Stand-in of the host catalogue application's migration-cache clearing until that hand-over
// is built (no such host runs on Linux): it records every clear and answers 0.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class ZarvoProgressMgr;

class HMClearMigrationCacheCmd {
 public:
  explicit HMClearMigrationCacheCmd(const QString& title) : fTitle(title) {}
  void setProgress(ZarvoProgressMgr* progress) { fProgress = progress; }
  int clear(bool showProgress, QWidget* parent) {
    sClears.push_back(Clear{fTitle, showProgress, parent, fProgress});
    return 0;
  }
  struct Clear {
    QString title;
    bool showProgress;
    QWidget* parent;
    ZarvoProgressMgr* progress;
  };
  static inline std::vector<Clear> sClears;

 private:
  QString fTitle;
  ZarvoProgressMgr* fProgress = nullptr;
};
