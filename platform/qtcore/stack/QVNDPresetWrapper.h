// A settings record of the settings-and-presets service: the settings bytes, what they are for,
// the modules that wrote them, their uuid and name, when and where they were made, and the photo's
// catalogue identifier. Applies no edits: settings are stored and handed back unchanged.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "CBaseCore.h"

class QVNDPresetWrapper : public CBaseCore {
 public:
  // What a record's settings are for.
  static constexpr int kUsagePhotoSettings = 1;
  static constexpr int kUsageFilterPreset = 3;

  QVNDPresetWrapper(const QByteArray& data, const QString& guid) : fData(data), fGuid(guid) {}

  // A new record with every field of this one (one reference for the caller).
  QVNDPresetWrapper* shallowCopy() const {
    auto* copy = new QVNDPresetWrapper(fData, fGuid);
    copy->fUuid = fUuid;
    copy->fUsage = fUsage;
    copy->fPluginIDs = fPluginIDs;
    copy->fName = fName;
    copy->fCreated = fCreated;
    copy->fModified = fModified;
    copy->fMachine = fMachine;
    copy->fAuthor = fAuthor;
    copy->fFactory = fFactory;
    copy->fVisibleToUser = fVisibleToUser;
    copy->fCategories = fCategories;
    copy->fSeparatorAfter = fSeparatorAfter;
    return copy;
  }

  const QByteArray& data() const { return fData; }
  void setData(const QByteArray& data) { fData = data; }
  const QString& guid() const { return fGuid; }
  void setGuid(const QString& guid) { fGuid = guid; }
  // The settings' identifier: the one set, else a name-based uuid of the settings bytes, so the
  // same settings always answer the same text and changed settings a new one (empty settings:
  // empty).
  QString uuid() const {
    if (!fUuid.isEmpty() || fData.isEmpty()) return fUuid;
    static const QUuid kSettingsNamespace = QUuid::fromString(QStringLiteral("{5b0c8a2e-3f1d-4c6e-9a7b-2d4e6f8a0c1e}"));
    return QUuid::createUuidV5(kSettingsNamespace, fData).toString(QUuid::WithoutBraces);
  }
  void setUuid(const QString& uuid) { fUuid = uuid; }
  // What the settings are for: 1 a photo's settings, 3 a single-filter preset or style; 0 unless set.
  void setUsage(int usage) { fUsage = usage; }
  int usage() const { return fUsage; }
  // The settings keys of the modules that wrote the settings, first writer first.
  void setPluginIDs(const QStringList& ids) { fPluginIDs = ids; }
  const QStringList& pluginIDs() const { return fPluginIDs; }
  void setName(const QString& name) { fName = name; }
  const QString& name() const { return fName; }
  // When the settings were made (UTC; null unless set) and last stored (set by the store).
  void setCreationDate(const QDateTime& date) { fCreated = date; }
  const QDateTime& creationDate() const { return fCreated; }
  void setModificationDate(const QDateTime& date) { fModified = date; }
  const QDateTime& modificationDate() const { return fModified; }
  // The machine that made the last edit and its author's account, for the cloud sync.
  void setLastEditMachine(const QString& machine) { fMachine = machine; }
  const QString& lastEditMachine() const { return fMachine; }
  void setAuthorID(const QString& author) { fAuthor = author; }
  const QString& authorID() const { return fAuthor; }
  // A style or preset of the program (factory) or the user's own; whether menus list it; the
  // uuids of the categories it belongs to; and whether menus put a separator after it
  // ("add_separator_after").
  void setFactory(bool factory) { fFactory = factory; }
  bool factory() const { return fFactory; }
  void setVisibleToUser(bool visible) { fVisibleToUser = visible; }
  bool visibleToUser() const { return fVisibleToUser; }
  void setCategories(const QStringList& uuids) { fCategories = uuids; }
  const QStringList& categories() const { return fCategories; }
  void setAddSeparatorAfter(bool separator) { fSeparatorAfter = separator; }
  bool addSeparatorAfter() const { return fSeparatorAfter; }

 private:
  ~QVNDPresetWrapper() override = default;

  QByteArray fData;
  QString fGuid;
  QString fUuid;
  int fUsage = 0;
  QStringList fPluginIDs;
  QString fName;
  QDateTime fCreated;
  QDateTime fModified;
  QString fMachine;
  QString fAuthor;
  bool fFactory = false;
  bool fVisibleToUser = true;
  QStringList fCategories;
  bool fSeparatorAfter = false;
};
