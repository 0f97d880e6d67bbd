// The add-as-layer question: a photo sent to the layered editor becomes a layer of the open
// document or a new photo of its own.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

#include "HMSendTo.h"
#include "KTZRunInfo.h"

class HMDocEditOptions;
class QLabel;
class QPushButton;

class HMSendToAddAsLayerDlg : public QDialog, public HMSendTo {
  Q_OBJECT

 public:
  // The dialog's results.
  enum { kCancelled = 0, kAddAsLayer = 1, kNewPhoto = 2 };

  explicit HMSendToAddAsLayerDlg(QWidget* parent);
  ~HMSendToAddAsLayerDlg() override;

  // Asks over the main window; true when the user chose New Photo or Add as Layer and a usable
  // save folder was settled (the options then hold the choice).
  static bool run(const QList<_KTZRunInfoPhoto>& photos, const QString& pluginID, bool otherDocsOpen,
                  HMDocEditOptions& options);
  bool runDialog(const QList<_KTZRunInfoPhoto>& photos, const QString& pluginID, bool otherDocsOpen,
                 HMDocEditOptions& options);

  QPushButton* newPhotoButton() const { return fNewPhoto; }
  QPushButton* addAsLayerButton() const { return fAddAsLayer; }
  QPushButton* cancelButton() const { return fCancel; }
  QString question() const;

  // Tests: answers the question in place of the user (the dialog's result).
  static void setResponder(std::function<int(HMSendToAddAsLayerDlg&)> responder);

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // With the start-up trace: "sendto: question <button> X Y W H" for each button.
  void traceButtons() const;

  QLabel* fLabel = nullptr;
  QPushButton* fNewPhoto = nullptr;
  QPushButton* fAddAsLayer = nullptr;
  QPushButton* fCancel = nullptr;
  int fAction = 0;
};
