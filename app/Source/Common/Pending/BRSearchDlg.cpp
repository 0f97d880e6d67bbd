// The search dialog's stand-in: one instance, no criteria.
#include "BRSearchDlg.h"

#include "QVExploreSearchNode.h"

namespace {
BRSearchDlg*& BRSearchDlgInstance() {
  static BRSearchDlg* dialog = nullptr;
  return dialog;
}
}  // namespace

void BRSearchDlg::initialize(QWidget* parent, BRController*) {
  // Not parented: it outlives the windows, as the dialog does.
  (void)parent;
  if (!BRSearchDlgInstance()) BRSearchDlgInstance() = new BRSearchDlg(nullptr);
}

BRSearchDlg* BRSearchDlg::sharedInstance() { return BRSearchDlgInstance(); }

void BRSearchDlg::shutdownForTesting() {
  delete BRSearchDlgInstance();
  BRSearchDlgInstance() = nullptr;
}

void BRSearchDlg::reset(bool notify) {
  if (notify) emit criteriaChanged();
}

QVExploreSearchNode* BRSearchDlg::createFilterParams() const { return new QVExploreSearchNode(); }

QVExploreSearchNode* BRSearchDlg::createSearchParams() const { return new QVExploreSearchNode(); }
