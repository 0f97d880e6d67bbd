// The browse options bar: plain Qt buttons for the breadcrumbs and the two arrows.
#include "BRBrowseOptionsBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QMetaObject>
#include <QToolButton>

// Both arrows start disabled until the setters below enable them. The empty fCrumbBox holds the
// place that rebuildRow() fills later, and its stretch of 1 pushes the item count to the far end.
BRBrowseOptionsBar::BRBrowseOptionsBar(QWidget* parent) : ZarvoToolOptionsBar(parent) {
  setObjectName(QStringLiteral("BRBrowseOptionsBar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 4, 0);
  row->setSpacing(4);
  fLeft = new QToolButton(this);
  fLeft->setObjectName(QStringLiteral("previous"));
  fLeft->setArrowType(Qt::LeftArrow);
  fLeft->setEnabled(false);
  connect(fLeft, &QToolButton::clicked, this, &BRBrowseOptionsBar::leftButtonClicked);
  fRight = new QToolButton(this);
  fRight->setObjectName(QStringLiteral("next"));
  fRight->setArrowType(Qt::RightArrow);
  fRight->setEnabled(false);
  connect(fRight, &QToolButton::clicked, this, &BRBrowseOptionsBar::rightButtonClicked);
  row->addWidget(fLeft);
  row->addWidget(fRight);
  fCrumbBox = new QWidget(this);
  row->addWidget(fCrumbBox, 1);
  fCount = new QLabel(this);
  fCount->setObjectName(QStringLiteral("numberOfItems"));
  row->addWidget(fCount);
}

BRBrowseOptionsBar::~BRBrowseOptionsBar() = default;

void BRBrowseOptionsBar::reset() {
  fCrumbs.clear();
  fAppended.clear();
  rebuild();
}

void BRBrowseOptionsBar::addBreadcrumb(const QString& text, const QVExploreKey& key) {
  fCrumbs.append({text, key});
  rebuild();
}

void BRBrowseOptionsBar::appendText(const QString& text) {
  // Replaces the earlier text: the bar shows a single one after the last crumb.
  fAppended = text;
  rebuild();
}

// Needs two crumbs, since a single one has no parent. For Home, Trip, Day the size is 3 and index
// 1 gives Trip. The row itself is not changed here; that is left to whoever receives the signal.
void BRBrowseOptionsBar::back() {
  if (fCrumbs.size() < 2) return;
  const QVExploreKey key = fCrumbs.at(fCrumbs.size() - 2).second;
  if (key.isValid()) emit breadcrumbClicked(key);
}

// Gathers changes: a reset and four added crumbs in one go post a single rebuildRow(), which runs
// from the event loop and sees the final state.
void BRBrowseOptionsBar::rebuild() {
  if (fRebuildQueued) return;
  fRebuildQueued = true;
  QMetaObject::invokeMethod(this, "rebuildRow", Qt::QueuedConnection);
}

void BRBrowseOptionsBar::rebuildRow() {
  // Cleared first, so that a change made from now on queues a new run.
  fRebuildQueued = false;
  // An unchanged row keeps its widgets. fRowBuilt lets the first run through even when crumbs and
  // text are both empty and so equal the built state.
  if (fRowBuilt && fBuiltCrumbs == fCrumbs && fBuiltAppended == fAppended) return;
  auto* box = new QWidget();
  auto* crumbRow = new QHBoxLayout(box);
  crumbRow->setContentsMargins(0, 0, 0, 0);
  crumbRow->setSpacing(2);
  for (int i = 0; i < fCrumbs.size(); ++i) {
    if (i > 0) crumbRow->addWidget(new QLabel(QStringLiteral("\u203a"), box));
    auto* crumb = new QToolButton(box);
    crumb->setAutoRaise(true);
    crumb->setText(fCrumbs.at(i).first);
    // Copied for the lambda, because fCrumbs may be cleared or refilled while the button still
    // exists.
    const QVExploreKey key = fCrumbs.at(i).second;
    crumb->setEnabled(key.isValid());
    connect(crumb, &QToolButton::clicked, this, [this, key] { emit breadcrumbClicked(key); });
    crumbRow->addWidget(crumb);
  }
  if (!fAppended.isEmpty()) crumbRow->addWidget(new QLabel(fAppended, box));
  crumbRow->addStretch(1);
  // The old row may hold the button whose click led here: it goes after the click's return.
  fCrumbBox->hide();
  // replaceWidget() hands back the old layout item, which the caller must delete. That does not
  // delete the old widget, which is why it is hidden above and passed to deleteLater() below.
  delete layout()->replaceWidget(fCrumbBox, box);
  fCrumbBox->deleteLater();
  fCrumbBox = box;
  // Remembers what the widgets now show, for the comparison at the start of the next run.
  fBuiltCrumbs = fCrumbs;
  fBuiltAppended = fAppended;
  fRowBuilt = true;
}

void BRBrowseOptionsBar::setLeftButtonEnabled(bool enabled) { fLeft->setEnabled(enabled); }
void BRBrowseOptionsBar::setRightButtonEnabled(bool enabled) { fRight->setEnabled(enabled); }
bool BRBrowseOptionsBar::leftButtonEnabled() const { return fLeft->isEnabled(); }
bool BRBrowseOptionsBar::rightButtonEnabled() const { return fRight->isEnabled(); }

void BRBrowseOptionsBar::setNumberOfItemsText(const QString& text) { fCount->setText(text); }
QString BRBrowseOptionsBar::numberOfItemsText() const { return fCount->text(); }
