// The filter bar: plain Qt buttons, boxes and a line edit; every user change reports once.
#include "ZarvoBrowseFilter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace {
// The rating operators the bar offers, in the box's order.
constexpr int kBrowseFilterOperators[] = {kSearchOpGreaterThanOrEqual, kSearchOpIs, kSearchOpLessThanOrEqual};
}  // namespace

// The order matters: the constructor makes one button per name in this order, and addLabel,
// removeLabel and labels pair name and button by index, so "Green" is button 2.
const QStringList& ZarvoBrowseFilter::labelNames() {
  static const QStringList names{QStringLiteral("Red"), QStringLiteral("Yellow"), QStringLiteral("Green"),
                                 QStringLiteral("Blue"), QStringLiteral("Purple")};
  return names;
}

ZarvoBrowseFilter::ZarvoBrowseFilter(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ZarvoBrowseFilter"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  auto makeToggle = [this, row](const QString& name, const QString& text) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(true);
    connect(button, &QToolButton::toggled, this, &ZarvoBrowseFilter::changed);
    row->addWidget(button);
    return button;
  };
  fLike = makeToggle(QStringLiteral("like"), tr("Like"));
  fDislike = makeToggle(QStringLiteral("dislike"), tr("Reject"));
  fRatingOperatorBox = new QComboBox(this);
  fRatingOperatorBox->setObjectName(QStringLiteral("ratingOperator"));
  fRatingOperatorBox->addItems({QStringLiteral(">="), QStringLiteral("="), QStringLiteral("<=")});
  // Connected after the box is filled: adding the first entry moves the index from -1 to 0, and
  // this handler would then call rating() while fRatingBox is still null. The operator is stored
  // even with no rating, but reported only with one, because getParams leaves it out otherwise.
  connect(fRatingOperatorBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0 && index < int(std::size(kBrowseFilterOperators))) fRatingOperator = kBrowseFilterOperators[index];
    if (rating() > 0) changed();
  });
  // Short of room the combo boxes keep their texts whole (their hints leave the arrow over the
  // text); the text field gives way first.
  fRatingOperatorBox->setFixedWidth(52);
  row->addWidget(fRatingOperatorBox);
  fRatingBox = new QComboBox(this);
  fRatingBox->setObjectName(QStringLiteral("rating"));
  fRatingBox->setToolTip(tr("Rating"));
  fRatingBox->addItem(tr("Any"));
  // With "Any" at index 0, an entry's index is its number of stars; rating() and setRating() rely
  // on this.
  for (int stars = 1; stars <= 5; ++stars) fRatingBox->addItem(QString::number(stars));
  connect(fRatingBox, &QComboBox::currentIndexChanged, this, &ZarvoBrowseFilter::changed);
  fRatingBox->setFixedWidth(58);
  row->addWidget(fRatingBox);
  for (const QString& name : labelNames()) {
    QToolButton* button = makeToggle(name, name.left(1));
    button->setToolTip(name);
    button->setFixedWidth(20);
    fLabelButtons << button;
  }
  fText = new QLineEdit(this);
  fText->setObjectName(QStringLiteral("filterText"));
  fText->setPlaceholderText(tr("Filter"));
  fText->setClearButtonEnabled(true);
  fText->setMinimumWidth(48);
  fText->setMaximumWidth(140);
  connect(fText, &QLineEdit::textChanged, this, &ZarvoBrowseFilter::changed);
  row->addWidget(fText, 1);
}

ZarvoBrowseFilter::~ZarvoBrowseFilter() = default;

// The controls' signals end here, whether the user or a setter such as addFlag or setRating caused
// them. While fQuiet is set they are dropped, so that a change of many controls can be reported
// once or not at all.
void ZarvoBrowseFilter::changed() {
  if (!fQuiet) emit criteriaChanged();
}

// Adds only criteria that are set and clears nothing already in params. Like with 3 stars and ">="
// gives setUserFlags({4}) and setRating(3, >=), with no call for labels or text.
void ZarvoBrowseFilter::getParams(QVExploreSearchParams& params) const {
  const QList<int> set = flags();
  if (!set.isEmpty()) params.setUserFlags(set, kSearchOpIs);
  if (rating() > 0) params.setRating(QVExploreSearchParams::_Value(rating()), fRatingOperator);
  const QStringList names = labels();
  if (!names.isEmpty()) params.setLabels(names, kSearchOpIs);
  if (!filterText().isEmpty()) params.setEverything(filterText(), kSearchOpContains);
}

void ZarvoBrowseFilter::setParams(const QVExploreSearchParams& params, bool notify) {
  fQuiet = true;
  // reset puts fQuiet back to the value it found, here true, so the setters below stay silent as
  // well.
  reset(false);
  // Flags and label names without a button are ignored, so getParams may afterwards give back less
  // than was passed in here.
  for (int flag : params.userFlags()) addFlag(flag);
  if (!params.ratingEmpty()) {
    // An operator of 0 leaves the ">=" that reset has just set.
    if (params.ratingOperator() != 0) setRatingOperator(params.ratingOperator());
    setRating(params.rating().first.toInt());
  }
  for (const QString& name : params.labels()) addLabel(name);
  if (!params.everythingEmpty()) setFilterText(params.everything());
  fQuiet = false;
  if (notify) emit criteriaChanged();
}

void ZarvoBrowseFilter::reset(bool notify) {
  // The old value is saved because setParams calls this method with fQuiet already on; simply
  // clearing it at the end would let the rest of setParams report.
  const bool quiet = fQuiet;
  fQuiet = true;
  fLike->setChecked(false);
  fDislike->setChecked(false);
  fRatingBox->setCurrentIndex(0);
  setRatingOperator(kSearchOpGreaterThanOrEqual);
  for (QToolButton* button : std::as_const(fLabelButtons)) button->setChecked(false);
  fText->clear();
  fQuiet = quiet;
  if (notify) emit criteriaChanged();
}

void ZarvoBrowseFilter::addFlag(int flag) {
  if (flag == kFlagLike)
    fLike->setChecked(true);
  else if (flag == kFlagDislike)
    fDislike->setChecked(true);
}

void ZarvoBrowseFilter::removeFlag(int flag) {
  if (flag == kFlagLike)
    fLike->setChecked(false);
  else if (flag == kFlagDislike)
    fDislike->setChecked(false);
}

QList<int> ZarvoBrowseFilter::flags() const {
  QList<int> out;
  // The two buttons don't exclude each other, so the list may hold both flags, like first.
  if (fLike->isChecked()) out << kFlagLike;
  if (fDislike->isChecked()) out << kFlagDislike;
  return out;
}

// Out-of-range values are clamped: 7 shows 5 stars, and -2 shows "Any".
void ZarvoBrowseFilter::setRating(int rating) { fRatingBox->setCurrentIndex(std::clamp(rating, 0, 5)); }

// An index of -1, a box with nothing selected, counts as no rating too.
int ZarvoBrowseFilter::rating() const { return fRatingBox->currentIndex() > 0 ? fRatingBox->currentIndex() : 0; }

// An operator the bar doesn't offer changes neither the field nor the box. For a known one, moving
// the box runs its handler, which stores the same operator again and reports if a rating is set.
void ZarvoBrowseFilter::setRatingOperator(int op) {
  for (int i = 0; i < int(std::size(kBrowseFilterOperators)); ++i) {
    if (kBrowseFilterOperators[i] != op) continue;
    fRatingOperator = op;
    fRatingOperatorBox->setCurrentIndex(i);
    return;
  }
}

void ZarvoBrowseFilter::addLabel(const QString& name) {
  // The match is exact and case-sensitive: "red" finds no button and does nothing.
  const int at = labelNames().indexOf(name);
  if (at >= 0) fLabelButtons[at]->setChecked(true);
}

void ZarvoBrowseFilter::removeLabel(const QString& name) {
  const int at = labelNames().indexOf(name);
  if (at >= 0) fLabelButtons[at]->setChecked(false);
}

QStringList ZarvoBrowseFilter::labels() const {
  QStringList out;
  for (int i = 0; i < fLabelButtons.size(); ++i)
    if (fLabelButtons[i]->isChecked()) out << labelNames()[i];
  return out;
}

void ZarvoBrowseFilter::setFilterText(const QString& text) { fText->setText(text); }

QString ZarvoBrowseFilter::filterText() const { return fText->text(); }

void ZarvoBrowseFilter::focusFilterText() {
  fText->setFocus(Qt::ShortcutFocusReason);
  fText->selectAll();
}

// Disabling a control doesn't clear it: its value stays and getParams still includes it. Call
// reset or the setters to drop a criterion.
void ZarvoBrowseFilter::updateState(bool rating, bool labels, bool likes, bool text) {
  fRatingBox->setEnabled(rating);
  fRatingOperatorBox->setEnabled(rating);
  for (QToolButton* button : std::as_const(fLabelButtons)) button->setEnabled(labels);
  fLike->setEnabled(likes);
  fDislike->setEnabled(likes);
  fText->setEnabled(text);
}

// These getters ask the widgets themselves, so they also give false while the whole bar or a
// parent of it is disabled.
bool ZarvoBrowseFilter::ratingEnabled() const { return fRatingBox->isEnabled(); }
// The first button answers for all, since updateState switches them together.
bool ZarvoBrowseFilter::labelsEnabled() const { return !fLabelButtons.isEmpty() && fLabelButtons[0]->isEnabled(); }
bool ZarvoBrowseFilter::likesEnabled() const { return fLike->isEnabled(); }
bool ZarvoBrowseFilter::textEnabled() const { return fText->isEnabled(); }
