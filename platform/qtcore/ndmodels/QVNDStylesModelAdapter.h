// The filters browser's model over the effects styles of the settings-and-presets service, for one
// module of one edition. No style is offered yet.
#pragma once

#include <QString>

#include "QVNDModelAdapter.h"

class IQVHostConfig;

class QVNDStylesModelAdapter : public QVNDModelAdapter {
  Q_OBJECT

 public:
  explicit QVNDStylesModelAdapter(QObject* parent = nullptr);
  ~QVNDStylesModelAdapter() override;

  // The edition's configuration (borrowed) and the module whose styles are shown.
  void setHostConfig(IQVHostConfig* config) { fHostConfig = config; }
  IQVHostConfig* hostConfig() const { return fHostConfig; }
  void setPluginID(const QString& id) { fPluginID = id; }
  QString pluginID() const { return fPluginID; }

 private:
  IQVHostConfig* fHostConfig = nullptr;
  QString fPluginID;
};
