// The browse options bar: plain Qt buttons for the breadcrumbs and the two arrows.
#include "BRBrowseOptionsBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QToolButton>

// Lays out two arrows, a stretching row of breadcrumbs and a count label. The breadcrumbs and the
// appended text are kept as data, and each change to them goes through rebuild(), which makes the
// row's widgets anew. Clicks only emit signals, so the listener does the navigating and refills
// the bar. Both arrows start disabled until the setters enable them.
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
  fCrumbRow = new QHBoxLayout();
  fCrumbRow->setSpacing(2);
  row->addLayout(fCrumbRow, 1);
  fCount = new QLabel(this);
  fCount->setObjectName(QStringLiteral("numberOfItems"));
  row->addWidget(fCount);
}

BRBrowseOptionsBar::~BRBrowseOptionsBar() = default;

// Clears the crumbs and the appended text; the arrows and the count keep their state.
void BRBrowseOptionsBar::reset() {
  fCrumbs.clear();
  fAppended.clear();
  rebuild();
}

void BRBrowseOptionsBar::addBreadcrumb(const QString& text, const QVExploreKey& key) {
  fCrumbs.append({text, key});
  rebuild();
}

// Replaces any earlier text rather than adding to it; the text stands after the last crumb.
void BRBrowseOptionsBar::appendText(const QString& text) {
  fAppended = text;
  rebuild();
}

// The last crumb is the present place, so the one before it is the target: with A, B and C the key
// of B is emitted. The list itself is not changed, and fewer than two crumbs or an unset key emit
// nothing.
void BRBrowseOptionsBar::back() {
  if (fCrumbs.size() < 2) return;
  const QVExploreKey key = fCrumbs.at(fCrumbs.size() - 2).second;
  if (key.isValid()) emit breadcrumbClicked(key);
}

void BRBrowseOptionsBar::rebuild() {
  // takeAt() hands over the layout item but not its widget, so each is disposed of separately. The
  // widget goes by deleteLater() because a listener may refill the bar while that crumb's own
  // click is still being handled.
  while (QLayoutItem* item = fCrumbRow->takeAt(0)) {
    if (QWidget* widget = item->widget()) widget->deleteLater();
    delete item;
  }
  for (int i = 0; i < fCrumbs.size(); ++i) {
    if (i > 0) fCrumbRow->addWidget(new QLabel(QStringLiteral("\u203a"), this));
    auto* crumb = new QToolButton(this);
    crumb->setAutoRaise(true);
    crumb->setText(fCrumbs.at(i).first);
    // Copied into the lambda, so the click does not depend on fCrumbs, which may have changed by
    // then.
    const QVExploreKey key = fCrumbs.at(i).second;
    // A crumb without a valid key still shows its text but cannot be clicked.
    crumb->setEnabled(key.isValid());
    connect(crumb, &QToolButton::clicked, this, [this, key] { emit breadcrumbClicked(key); });
    fCrumbRow->addWidget(crumb);
  }
  if (!fAppended.isEmpty()) fCrumbRow->addWidget(new QLabel(fAppended, this));
  // The loop above also removed the old stretch, so it is added again to keep the crumbs to the
  // left.
  fCrumbRow->addStretch(1);
}

void BRBrowseOptionsBar::setLeftButtonEnabled(bool enabled) { fLeft->setEnabled(enabled); }
void BRBrowseOptionsBar::setRightButtonEnabled(bool enabled) { fRight->setEnabled(enabled); }
bool BRBrowseOptionsBar::leftButtonEnabled() const { return fLeft->isEnabled(); }
bool BRBrowseOptionsBar::rightButtonEnabled() const { return fRight->isEnabled(); }

void BRBrowseOptionsBar::setNumberOfItemsText(const QString& text) { fCount->setText(text); }
QString BRBrowseOptionsBar::numberOfItemsText() const { return fCount->text(); }
