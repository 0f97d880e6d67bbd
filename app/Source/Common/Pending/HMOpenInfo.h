// Placeholder for the open information until the layered document model lands: what a module
// switch asks the document manager to open. Holds one reference on each photo location and on
// the document contexts; copies take their own.
#pragma once

#include <QList>
#include <QString>

#include "KTZRunInfo.h"

class KTZDocContextMap;

class HMOpenInfo {
 public:
  HMOpenInfo() = default;
  HMOpenInfo(const HMOpenInfo& other);
  HMOpenInfo& operator=(const HMOpenInfo& other);
  ~HMOpenInfo();

  // Retains the entry's location and appends a copy of the entry.
  void addPhoto(const _KTZRunInfoPhoto& photo);
  const QList<_KTZRunInfoPhoto>& photos() const { return fPhotos; }
  void setDocContexts(KTZDocContextMap* contexts);
  KTZDocContextMap* docContexts() const { return fDocContexts; }

  QString pluginID;      // the module the documents open in
  QString homePluginID;  // the module the documents belong to
  bool browseToResize = false;
  bool editToResize = false;
  // Edit options: the action (0 ask) and smart copy; the two ask-the-user flags.
  int editAction = 0;
  bool smartCopy = true;
  bool askEditOptions = true;
  bool askAlreadyOpen = true;
  int hostOpenMode = 0;  // 2 for a host catalogue's hand-over in the effects edition

 private:
  void copyFrom(const HMOpenInfo& other);
  void releaseAll();

  QList<_KTZRunInfoPhoto> fPhotos;
  KTZDocContextMap* fDocContexts = nullptr;
};
