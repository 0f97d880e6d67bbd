// One finish action of an export preset: show the files, pack them into a ZIP archive, open
// them in an application or run a script, once per photo or once per export.
#pragma once

#include <QJsonObject>
#include <QString>

#include "CBaseCore.h"

class HMExportAction : public CBaseCore {
 public:
  enum ActionType { kShowFiles = 1, kCreateZIP = 2, kOpenInApp = 3, kRunScript = 4 };
  enum Basis { kPerPhoto = 0, kPerExport = 1 };
  // The only time the runs use: after the export.
  static constexpr int kAfterExport = 2;

  HMExportAction() = default;
  HMExportAction(int order, int type, int basis, int time, const QString& data1)
      : fOrder(order), fType(type), fBasis(basis), fTime(time), fData1(data1) {}

  // A new action with the same fields (one reference for the caller).
  HMExportAction* createCopy() const { return new HMExportAction(fOrder, fType, fBasis, fTime, fData1); }
  QJsonObject toJson() const;
  // 0 for a missing "order", "type" or "basis", empty "data1", 2 for a missing "time". Always 0.
  int fromJson(const QJsonObject& object);

  int order() const { return fOrder; }
  void setOrder(int order) { fOrder = order; }
  int type() const { return fType; }
  void setType(int type) { fType = type; }
  int basis() const { return fBasis; }
  void setBasis(int basis) { fBasis = basis; }
  int time() const { return fTime; }
  void setTime(int time) { fTime = time; }
  // The archive's name, the application or the script's command line.
  const QString& data1() const { return fData1; }
  void setData1(const QString& data) { fData1 = data; }

 protected:
  ~HMExportAction() override = default;

 private:
  int fOrder = 0;
  int fType = 0;
  int fBasis = 0;
  int fTime = kAfterExport;
  QString fData1;
};
