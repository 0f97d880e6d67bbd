// A photo's recognition results as the catalogue would keep them, per classifier: identifier,
// value, score and whether the user still shows it. No recognition runs on this system, so a
// classification holds no results.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "CBaseCore.h"

class QVExploreMLClassification : public CBaseCore {
 public:
  struct Result {
    QString identifier;
    QString value;
    float score = 0;
    bool visible = true;
  };

  QVExploreMLClassification() = default;
  // The results of one classifier in order; empty when it gave none.
  QList<Result> getClassification(const QString& classifier) const { return fResults.value(classifier); }
  QStringList classifiers() const { return fResults.keys(); }

 protected:
  ~QVExploreMLClassification() override = default;

 private:
  QMap<QString, QList<Result>> fResults;
};
