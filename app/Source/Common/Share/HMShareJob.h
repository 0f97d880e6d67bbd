// Stand-in of a share job until the export engine lands: it keeps the service and the image
// sources the window gives it; a job with sources begins rendering, which a test finishes
// through its seam (the files, then the hub's imagesReady()); a job without sources ends at once.
#pragma once

#include <QList>
#include <QObject>

#include <functional>

class KTZPluginInterface;
class KTZShareService;
class QVPhotoLocation;
struct __CFURL;

class HMShareJob : public QObject {
  Q_OBJECT

 public:
  explicit HMShareJob(QObject* parent = nullptr);
  ~HMShareJob() override;

  // Keeps the service (its own reference) and, when its scratch folder can be used, asks the
  // main window for the content and, with images, begins rendering them.
  void startShare(KTZShareService* service);
  // A photo location (the job keeps a reference) or a module that renders its current image.
  void addImageSource(QVPhotoLocation* location);
  void addImageSource(KTZPluginInterface* module);
  int imageSourceCount() const { return int(fLocations.size() + fModules.size()); }
  bool rendering() const { return fRendering; }
  KTZShareService* service() const { return fService; }
  // The rendered files, lent.
  QList<const __CFURL*> getImagesToShare() const { return fImages; }

  // Tests: the rendering is done with these files (the job keeps references; null entries are
  // files that failed): raises the hub's imagesReady().
  void finishRenderingForTesting(const QList<const __CFURL*>& files);
  // The jobs alive in the process.
  static int liveCount();
  // What makes a starting job's active content (the main window's, set and cleared by it);
  // empty: none is made. User-interface thread.
  static void setActiveContentMaker(std::function<void(HMShareJob*)> maker);

 private:
  KTZShareService* fService = nullptr;
  QList<QVPhotoLocation*> fLocations;
  QList<KTZPluginInterface*> fModules;
  QList<const __CFURL*> fImages;
  bool fRendering = false;
};
