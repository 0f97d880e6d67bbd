// The command that empties the host develop-settings cache (every payload, rendered copy, mapping
// entry and the migration log) on a thread of its own under an indeterminate progress window.
#pragma once

#include <QString>
#include <QThread>
#include <QWidget>

class ZarvoProgressMgr;

class HMClearMigrationCacheCmd : public QThread {
 public:
  explicit HMClearMigrationCacheCmd(const QString& title) : fTitle(title) {}
  ~HMClearMigrationCacheCmd() override;
  void setProgress(ZarvoProgressMgr* progress) { fProgress = progress; }
  // With withProgress the clearing runs on this command's thread while the progress window over
  // parent stays up (no cancel); without it, on the calling thread. 0.
  int clear(bool withProgress, QWidget* parent);

 protected:
  void run() override;

 private:
  ZarvoProgressMgr* fProgress = nullptr;
  QString fTitle;
};
