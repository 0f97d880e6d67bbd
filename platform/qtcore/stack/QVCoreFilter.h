// A filter of the edit-stack model: a stack item described by the filter registry. The filter
// kinds with calls of their own derive from it.
#pragma once

#include <QString>
#include <QStringList>

#include "QVCoreStackItem.h"

class QVCoreFilter : public QVCoreStackItem {
 public:
  // A new filter of the description (one reference): the kind its id names when there is one.
  static QVCoreFilter* createWithDesc(const QVCoreFilterDesc* desc);
  QVCoreStackItem* createCopy() const override;
  // The pictures of a folder by name: the names without their suffix in natural order, and the
  // suffix they share (".jpg"; the first file's when they differ). Links leading out of the folder
  // and files that are not pictures are left out. Nothing for a missing folder.
  static void loadFiles(const QString& folder, QStringList& outNames, QString& outSuffix);

 protected:
  explicit QVCoreFilter(const QVCoreFilterDesc* desc);
  QVCoreFilter(const QVCoreFilter& other) = default;
  ~QVCoreFilter() override;
};
