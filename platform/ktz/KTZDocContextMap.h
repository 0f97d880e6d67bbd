// The document contexts a module hands over with its selection: per photo path, what the
// next module needs to reopen the photo as it was. Reference counted.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include "CBaseCore.h"

class KTZDocContextMap : public CBaseCore {
 public:
  KTZDocContextMap() = default;

  void insert(const QString& path, const QVariant& context) { fContexts.insert(path, context); }
  QVariant value(const QString& path) const { return fContexts.value(path); }
  bool contains(const QString& path) const { return fContexts.contains(path); }
  int count() const { return int(fContexts.size()); }

 protected:
  ~KTZDocContextMap() override = default;

 private:
  QHash<QString, QVariant> fContexts;
};
