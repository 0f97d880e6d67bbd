// The page set-up for the controller's printer: the system's page set-up dialog on it, and the
// choices it comes back with (another printer, paper, orientation) carried into the controller.
#pragma once

#include <QDialog>
#include <QList>
#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QString>

class QVPrintController;
class QVPrinterInfoMgr;

class QVPrinterSetupDialog : public QDialog {
  Q_OBJECT

 public:
  // What the page set-up came back with.
  struct PageSetupResult {
    bool accepted = false;
    QString printerDescription;  // the printer chosen, as shown
    QString paperKey;            // the driver's key of the paper, empty when it has none
    QString paperName;           // the paper's name as shown
    QSizeF paperPoints;          // empty when unknown
    bool marginsKnown = false;
    QMarginsF margins;  // points
    bool portrait = true;
  };

  QVPrinterSetupDialog(QVPrintController* controller, QWidget* parent);
  // Runs the system's page set-up on the controller's printer and carries the choices back:
  // 1 when confirmed, 0 otherwise (also without a printer).
  int exec() override;

  // The choices carried into the controller: a new printer's setup first, then the paper (the
  // printer's paper of that key, else one made from the size, named "<name> Borderless" when all
  // margins are zero) when it differs, then the orientation. 1, or 0 for a cancelled set-up, which
  // changes nothing.
  static int applyPageSetup(QVPrintController* controller, const PageSetupResult& result,
                            const QVPrinterInfoMgr* printers, const QList<QPageSize>& supported);

 private:
  QVPrintController* fController = nullptr;
};
