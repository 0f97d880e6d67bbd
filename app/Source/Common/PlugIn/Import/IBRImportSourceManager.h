// The one import source manager of the process: the sources (cards and other volumes with a
// DCIM folder, and one folder the user picked), their items, the download sessions of running
// imports and the record of what was imported before.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "CBaseCore.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class BRImportItem;
class BRImportSource;
class IBRImportPtpSourceAddedOrRemovedListener;
class IBRImporterListener;

class IBRImportSourceManager : public CBaseCore {
 public:
  // The shared manager, made on first use (a new reference).
  static IBRImportSourceManager* importSourceManagerAddRef();

  // The sources in order: the folder added by hand, then the volumes (a reference each).
  virtual int getImportSources(QList<BRImportSource*>& sources) = 0;
  // Reads the mount list again; true when the sources changed.
  virtual bool refreshSources() = 0;
  // Makes folder the hand-picked source (replacing an earlier one): 0; 1005 for an empty or
  // missing folder; 1057 when it is already a source (a card's root among them).
  virtual int addManuallySelectedSource(const QVQtPath& folder) = 0;

  // The record of earlier imports in the file at path: 0 or the record's failure.
  virtual int initImportDuplicateDetector(const QString& path) = 0;
  // Whether that file was imported before: 0; 1026 (and false) before the record is set up.
  virtual int alreadyImported(const QString& name, const QDateTime& created, bool& outImported) = 0;
  virtual int setAlreadyImported(const QString& name, const QDateTime& created) = 0;
  // The message, once, that the record was found damaged (photos imported before are offered
  // again); empty when there is none to say.
  virtual QString takeRecordDamageNote() = 0;
  // The message, once, of a camera the last listing could not read for a reason the user can
  // mend (another program holds it); empty when there is none to say.
  virtual QString takeCameraNote() = 0;

  // Scans the source's items again (the folder's subfolders too when asked; cards always), each
  // checked unless it was imported before and duplicates are left out. 0; 1005 for an unknown
  // source; 1016 when the source's folder cannot be read.
  virtual int loadSourceContent(const QString& id, bool includeSubfolders, bool doNotImportDuplicates) = 0;
  // New references to the source's items in order (empty before a scan).
  virtual int getSourceItems(const QString& id, QList<BRImportItem*>& items) = 0;
  // The items the source offers from now on (a reference taken to each): what the grid shows of
  // the last scan, under the keys the grid gives them. 0; 1005 for an unknown source.
  virtual int setSourceItems(const QString& id, const QList<BRImportItem*>& items) = 0;
  // The device's own preview of a camera item (undecoded bytes): 0; 1005 for an unknown source or
  // item; the camera's code (1080 gone, 1003 no preview or another failure).
  virtual int getItemThumbnail(const QString& id, const QVExploreKey& key, QByteArray& bytes) = 0;
  // Checks or unchecks the items imported before, as the filter is turned on or off.
  virtual int doNotImportDuplicates(const QString& id, bool skip) = 0;
  // A new reference to the source's item of that key, or null.
  virtual BRImportItem* getImportItemGivenKey(const QString& id, const QVExploreKey& key) = 0;

  // Download sessions: one per source while an import runs.
  virtual int openImportSession(const QString& id) = 0;
  virtual int closeImportSession(const QString& id) = 0;
  // The checked keys of the open session (1005 without one).
  virtual int getAvailableItemsForImport(const QString& id, QList<QVExploreKey>& keys) = 0;
  // One listener per source: 1005 for a second one or an unknown source.
  virtual int addImporterListener(const QString& id, IBRImporterListener* listener) = 0;
  virtual int removeImporterListener(const QString& id) = 0;
  // Asks for the item's file; the listener hears the result on the manager's thread. 0 or 1005.
  virtual int requestImportItemAsynch(const QString& id, const QVExploreKey& key) = 0;
  // The sources an import is downloading from now.
  virtual QStringList getListOfDevicesDoingDownload() = 0;
  // Takes the volume holding path out: true when it went (QVQtPathUtils::removeDrive).
  virtual bool ejectVolume(const QVQtPath& path) = 0;
  // The listeners told when a camera or phone comes or goes (not owned: each removes itself
  // before it goes). Null is ignored; one added twice is told twice; removing takes every
  // occurrence.
  virtual void addImportPtpSourceFoundListener(IBRImportPtpSourceAddedOrRemovedListener* listener) = 0;
  virtual void removeImportPtpSourceFoundListener(IBRImportPtpSourceAddedOrRemovedListener* listener) = 0;
  // Tells every listener, in the order they were added, under the listeners' lock.
  virtual void onCameraAddedOrRemoved() = 0;

 protected:
  ~IBRImportSourceManager() override = default;
};
