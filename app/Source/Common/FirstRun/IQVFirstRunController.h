// The base of the first-run controllers: one greeting for an edition's product and the module
// that starts; it runs the greeting and records that it is done. Counted like the core's
// objects.
#pragma once

#include <QObject>
#include <QString>

#include "CBaseCore.h"
#include "QVProduct.h"

class QVToolsForGreetings;

class IQVFirstRunController : public QObject, public CBaseCore {
  Q_OBJECT

 public:
  IQVFirstRunController(QVProductIDType product, const QString& moduleID, QVToolsForGreetings* tools)
      : fTools(tools), fProduct(product), fModuleID(moduleID) {}
  ~IQVFirstRunController() override;

  virtual void runFirstRunGreeting(bool force) = 0;
  virtual void setFirstRunDone() = 0;

  QVToolsForGreetings* tools() const { return fTools; }
  QVProductIDType product() const { return fProduct; }
  const QString& moduleID() const { return fModuleID; }

 private:
  QVToolsForGreetings* fTools;
  QVProductIDType fProduct;
  QString fModuleID;
};
