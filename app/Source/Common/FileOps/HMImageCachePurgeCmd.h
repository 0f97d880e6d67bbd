// Empties one preview disk cache on a worker thread while the application's progress window
// is shown without Cancel; only what the cache lists goes.
#pragma once

#include <QString>
#include <QThread>

class QVImageCache;
class QWidget;
class ZarvoProgressMgr;

class HMImageCachePurgeCmd : public QThread {
  Q_OBJECT

 public:
  explicit HMImageCachePurgeCmd(const QString& title);
  ~HMImageCachePurgeCmd() override;

  // Holds a reference to cache (the previous one is released).
  void setCache(QVImageCache* cache);
  void setProgress(ZarvoProgressMgr* progress) { fProgress = progress; }
  // The purge; sameThread runs it here without a progress window. The cache's answer (1005
  // without a cache).
  int purge(bool sameThread, QWidget* parent);

 protected:
  void run() override;

 private:
  QVImageCache* fCache = nullptr;  // one reference
  ZarvoProgressMgr* fProgress = nullptr;
  int fResult = 0;
  QString fTitle;
  int fHandle = 0;
};
