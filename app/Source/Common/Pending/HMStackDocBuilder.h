// Placeholder for the edit module's document builder until edit documents land: loads a photo
// into an edit-stack controller over its core document; the portrait calls find no faces
// (face detection is not built; a test may hand in faces). Every call is recorded.
#pragma once

#include <CoreFoundation/CFData.h>
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QStringList>

#include <functional>

class QVCoreStackDocCtrlr;
class QVPhotoLocation;

class HMStackDocBuilder {
 public:
  HMStackDocBuilder();
  ~HMStackDocBuilder();
  HMStackDocBuilder(const HMStackDocBuilder&) = delete;
  HMStackDocBuilder& operator=(const HMStackDocBuilder&) = delete;

  // Opens the location's file (its host-catalogue settings would be migrated here). 0 or the
  // reader's code; 1005 without a location.
  int loadDocLrMigration(QVPhotoLocation* location, QVCoreStackDocCtrlr* stack, bool migrate);
  // The controller over the loaded document (one reference for the caller); 1026 before a load.
  int createDocCtrlr(QVCoreStackDocCtrlr*& outCtrlr);

  // ---- portrait ----
  // The portrait group of the controller's local image stack at the index.
  static int makePortraitGroup(QVCoreStackDocCtrlr* controller, int stackIndex);
  // The face adjustments found in the group: none here, or what the finder a test set gives.
  static int findFaces(QVCoreStackDocCtrlr* controller, QList<QByteArray>& outFaces);
  // Puts one face adjustment into the portrait group at the position (kept in the settings).
  static int insertBundleAtIndex(QVCoreStackDocCtrlr* controller, const QByteArray& face, int index);
  // The controller's settings as a preset archive (one reference for the caller).
  static int createPresetArchive(QVCoreStackDocCtrlr* controller, int index, CFDataRef& outData);

  // Tests: a face finder (empty: no faces), and every call in order ("loadDocLrMigration",
  // "createDocCtrlr", "makePortraitGroup", "findFaces <n>", "insertBundleAtIndex <i>",
  // "createPresetArchive"). Calls come from the thread pool: the journal has its own lock.
  static void setFaceFinder(std::function<QList<QByteArray>()> finder);
  static QStringList calls();
  static void clearCalls();

 private:
  static void record(const QString& call);
  struct __QVDoc* fDoc = nullptr;
};
