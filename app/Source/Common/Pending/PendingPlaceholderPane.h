// Placeholder for a filter pane until the pane framework lands: a titled frame standing where
// the pane of one bundle class goes, bound to the bundle it would edit (none for a class the
// stack model cannot make yet).
#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QVCoreStackBundle;

class PendingPlaceholderPane : public QFrame {
  Q_OBJECT

 public:
  PendingPlaceholderPane(const QString& bundleClassID, const QString& title, QWidget* parent = nullptr);

  QString bundleClassID() const { return fClassID; }
  QString title() const { return fTitle; }
  QVCoreStackBundle* bundle() const { return fBundle; }
  void setBundle(QVCoreStackBundle* bundle) { fBundle = bundle; }
  // Whether the pane is the column's target (shown by a marked frame).
  void setTargeted(bool targeted);
  bool targeted() const { return fTargeted; }

 private:
  QString fClassID;
  QString fTitle;
  QVCoreStackBundle* fBundle = nullptr;
  QLabel* fLabel = nullptr;
  bool fTargeted = false;
};
