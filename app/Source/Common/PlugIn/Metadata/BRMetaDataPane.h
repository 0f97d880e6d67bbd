// Stand-in of the metadata pane until the metadata pane is built: the life-cycle calls,
// journalled; it shows no metadata and is placed nowhere.
#pragma once

#include <QByteArray>
#include <QList>

#include "BRPaneStandIn.h"

class QWidget;

class BRMetaDataPane : public BRPaneStandIn {
  Q_OBJECT

 public:
  BRMetaDataPane(BRController*, QWidget*) : BRPaneStandIn(QStringLiteral("BRMetaDataPane")) {}

  // The GUIDs of the metadata presets the pane lists, and of the one it shows (none: the pane
  // lists no presets yet).
  const QList<QByteArray>& presetGuidList() const { return fPresetGuids; }
  const QByteArray& currentPresetGuid() const { return fCurrentPresetGuid; }
  // Asks for the preset list to be read again: counted, since nothing is listed.
  void scheduleRefreshPresetList() { ++fRefreshRequests; }
  int refreshRequests() const { return fRefreshRequests; }
  void setPresetsForTesting(const QList<QByteArray>& guids, const QByteArray& current) {
    fPresetGuids = guids;
    fCurrentPresetGuid = current;
  }

 private:
  QList<QByteArray> fPresetGuids;
  QByteArray fCurrentPresetGuid;
  int fRefreshRequests = 0;
};
