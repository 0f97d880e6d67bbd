// A share: the photos the main window gives it rendered into JPEG files (full size, sRGB,
// quality 80, or 100 for a module's open photo, under names of their own) in the share scratch
// folder, on a worker under a progress window without Cancel; then the hub's imagesReady() and
// the files for the service.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class KTZPluginInterface;
class KTZShareService;
class QVPhotoLocation;
struct __CFURL;

class HMShareJob : public QObject {
  Q_OBJECT

 public:
  explicit HMShareJob(QObject* parent = nullptr);
  // Deletes the files it rendered, unless the service keeps them for the next start's clean-up.
  ~HMShareJob() override;

  // Keeps the service (its own reference); when its scratch folder can be used, asks the main
  // window for the content and, with images, renders them (the call returns when they are
  // done and imagesReady() was raised). Photos that could not be rendered are named in one
  // message of the share manager.
  void startShare(KTZShareService* service);
  // A photo location (the job keeps a reference) or a module's open photo (a module that is an
  // IHMShareSource hands it over as it stands; another is named as not shared).
  void addImageSource(QVPhotoLocation* location);
  void addImageSource(KTZPluginInterface* module);
  int imageSourceCount() const { return int(fLocations.size() + fModules.size()); }
  bool rendering() const { return fRendering; }
  KTZShareService* service() const { return fService; }
  // The rendered files in the sources' order (null for one that failed), lent; empty until
  // every image is done.
  QList<const __CFURL*> getImagesToShare() const;

  // Tests: a starting job leaves its sources unrendered (rendering() stays true) until
  // finishRenderingForTesting gives it files (references taken; null entries failed) and
  // raises imagesReady().
  static void setHoldRenderingForTesting(bool hold);
  void finishRenderingForTesting(const QList<const __CFURL*>& files);
  // The jobs alive in the process.
  static int liveCount();
  // What makes a starting job's active content (the main window's, set and cleared by it);
  // empty: none is made. User-interface thread.
  static void setActiveContentMaker(std::function<void(HMShareJob*)> maker);

 private:
  // The sources rendered into the folder; the names of those that failed.
  void processImages(const QString& folder, QStringList& failed);
  void imagesDone();

  KTZShareService* fService = nullptr;
  QList<QVPhotoLocation*> fLocations;
  QList<KTZPluginInterface*> fModules;
  QList<const __CFURL*> fImages;
  bool fRendering = false;
  bool fReady = false;
};
