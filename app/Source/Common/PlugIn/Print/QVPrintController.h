// The print controller over the browse controller, until the print module is built: print()
// prints what is selected, and with no printer to print on it says so ("No printers found.").
#pragma once

#include <QObject>

class BRController;

class QVPrintController : public QObject {
  Q_OBJECT

 public:
  QVPrintController(BRController* browse, QObject* parent);
  ~QVPrintController() override;
  void print();

  BRController* browseController() const { return fBrowse; }
  // Tests: the print requests so far.
  int printRequests() const { return fRequests; }

 private:
  BRController* fBrowse = nullptr;
  int fRequests = 0;
};
