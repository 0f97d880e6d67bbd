// The application's stack-document builder: the edit-stack builder with the application's load
// of a photo (its document, its settings from the settings records or a host catalogue's
// migrated develop settings, its catalogue record), and the portrait steps over the stack's
// portrait group (faces from the photo's side file; a test may hand faces in).
#pragma once

#include <CoreFoundation/CFData.h>
#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>

#include "QVCoreStackDocBuilder.h"

class PCStackDocCtrlr;
class QVCoreStackDocCtrlr;
class QVPhotoLocation;

class HMStackDocBuilder : public QVCoreStackDocBuilder {
 public:
  HMStackDocBuilder();
  ~HMStackDocBuilder() override;

  // Loads the photo at the location into the builder: the document through the edit-stack
  // builder's own load (a raw photo's metadata; its pixels are the renders' decode), the
  // catalogue record, and the photo's settings through the application's photo builder, which
  // with migrate moves a host catalogue's develop settings into controller (may be null) when the
  // photo has none (then the migration flag is set and no settings are given). Unless cancelled
  // or migrated the builder receives the settings the photo builder read, else those the file
  // carries. 0; 1026 without a location; 1007 when the cancel progress was cancelled (whatever
  // the load answered); the load's code.
  int loadDocLrMigration(QVPhotoLocation* location, PCStackDocCtrlr* controller, bool migrate);
  // The same for a catalogue key (through a photo location of it).
  int loadDocLrMigration(const QVExploreKey& key, PCStackDocCtrlr* controller, bool migrate);
  // The base's controller built from what was loaded (journalled while a test journals).
  int createDocCtrlr(PCStackDocCtrlr*& outCtrlr);

  // ---- portrait ----
  // The portrait group of the controller's local image stack at the index, made when missing.
  static int makePortraitGroup(QVCoreStackDocCtrlr* controller, int stackIndex);
  // The faces the portrait group finds in the photo's side file (one entry each), or what the
  // finder a test set gives.
  static int findFaces(QVCoreStackDocCtrlr* controller, QList<QByteArray>& outFaces);
  // Puts the group's first found face into the stack at the position (a test's face: kept in
  // the settings).
  static int insertBundleAtIndex(QVCoreStackDocCtrlr* controller, const QByteArray& face, int index);
  // The controller's settings as a preset archive (one reference for the caller).
  static int createPresetArchive(QVCoreStackDocCtrlr* controller, int index, CFDataRef& outData);

  // Tests: a face finder (empty: no faces), and the calls in order ("loadDocLrMigration",
  // "createDocCtrlr", "makePortraitGroup <i>", "findFaces <n>", "insertBundleAtIndex <i>",
  // "createPresetArchive"), journalled from the first clearCalls on; its own lock.
  static void setFaceFinder(std::function<QList<QByteArray>()> finder);
  static QStringList calls();
  static void clearCalls();

 private:
  static void record(const QString& call);
};
