// The compare controller's stand-in: its start journalled, the filmstrip it holds retained.
#include "BRCompareController.h"

#include "KTZHost.h"
#include "QVStandInJournal.h"

BRCompareController::BRCompareController(BRController*) {
  QVStandInJournal::started(QStringLiteral("BRCompareController"), QStringLiteral("BRCompareController"));
}

BRCompareController::~BRCompareController() { setFilmstrip(nullptr); }

void BRCompareController::setFilmstrip(KTZFilmstrip* filmstrip) {
  if (filmstrip) filmstrip->AddRef();
  if (fFilmstrip) fFilmstrip->Release();
  fFilmstrip = filmstrip;
}
