// The browse panes' stand-in core: journalled initialisation and shut-down, kept state.
#include "BRPaneStandIn.h"

#include "QVStandInJournal.h"

BRPaneStandIn::BRPaneStandIn(const QString& name, QObject* parent) : QObject(parent), fName(name) {}

int BRPaneStandIn::initialize(BRController* controller) {
  fController = controller;
  return QVStandInJournal::started(fName, fName + QStringLiteral("::initialize"));
}

void BRPaneStandIn::shutdown() { QVStandInJournal::stopped(fName); }
