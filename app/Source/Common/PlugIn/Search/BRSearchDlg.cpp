// The search dialog's stand-in: one instance, criteria only from tests.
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
  sharedInstance();
}

BRSearchDlg* BRSearchDlg::sharedInstance() {
  if (!BRSearchDlgInstance()) BRSearchDlgInstance() = new BRSearchDlg(nullptr);
  return BRSearchDlgInstance();
}

void BRSearchDlg::shutdownForTesting() {
  delete BRSearchDlgInstance();
  BRSearchDlgInstance() = nullptr;
}

BRSearchDlg::~BRSearchDlg() { setCriteria(nullptr); }

void BRSearchDlg::reset(bool notify) {
  ++fResets;
  setCriteria(nullptr);
  if (notify) emit criteriaChanged();
}

bool BRSearchDlg::hasAdvancedCriteria() const { return fCriteria && !fCriteria->isEmpty(); }

void BRSearchDlg::setCriteria(QVExploreSearchNode* node) {
  if (node) node->AddRef();
  if (fCriteria) fCriteria->Release();
  fCriteria = node;
}

QVExploreSearchNode* BRSearchDlg::createFilterParams() const { return new QVExploreSearchNode(); }

QVExploreSearchNode* BRSearchDlg::createSearchParams() const {
  return fCriteria ? fCriteria->deepCopy() : new QVExploreSearchNode();
}
