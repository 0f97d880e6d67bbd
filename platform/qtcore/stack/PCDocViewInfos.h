// The views an edit document is built for: each view controller's name, the largest size its view
// takes and the controller's own flag, in the order the host lists them (counted).
#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include "CBaseCore.h"

class PCDocViewInfos : public CBaseCore {
 public:
  struct Info {
    QString name;
    QSize maxViewSize;
    bool flag = false;
  };

  PCDocViewInfos() = default;
  void addInfo(const QString& name, const QSize& maxViewSize, bool flag) { fInfos.append(Info{name, maxViewSize, flag}); }
  int count() const { return int(fInfos.size()); }
  const QList<Info>& infos() const { return fInfos; }
  // The largest size any of the views takes (the empty size for none).
  QSize largestViewSize() const {
    QSize largest;
    for (const Info& info : fInfos) largest = largest.expandedTo(info.maxViewSize);
    return largest;
  }

 protected:
  ~PCDocViewInfos() override = default;

 private:
  QList<Info> fInfos;
};
