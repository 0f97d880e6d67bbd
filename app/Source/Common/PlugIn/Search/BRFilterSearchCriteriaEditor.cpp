// A rule row: its widgets follow the field and operator, typed text settles before the row says
// it changed, and the row reads into and loads from catalogue criteria.
#include "BRFilterSearchCriteriaEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStringListModel>
#include <QToolButton>

#include "BRSearchVocabulary.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreService.h"

using namespace BRSearchVocabulary;

namespace {

using Criterion = QVExploreSearchParams::Criterion;
using Value = QVExploreSearchParams::_Value;

// Turns one row of field, operator and value widgets into a catalogue search criterion and back.
// setType chooses the field and operator, and updateValueWidgets then shows just the value widgets
// that pair needs. Edits end in criteriaChanged, at once through changedNow or after a pause
// through changedLater and the fSettle timer. getSearchCriteriaParams reads the row, first by
// field and then by the field's kind of control, and load does the reverse with fLoading set,
// which keeps both change methods quiet.
bool IsDateOp(int32_t op) { return op >= kSearchOpToday && op <= kSearchOpLastYear; }
// These operators take a number of days, typed into fText, in place of a date.
bool IsDayCountOp(int32_t op) { return op == kSearchOpInTheLast || op == kSearchOpNotInTheLast; }
bool IsEmptinessOp(int32_t op) { return op == kSearchOpIsEmpty || op == kSearchOpIsNotEmpty; }

}  // namespace

// Makes every value widget once, for all fields; later changes of field or operator show and hide
// them but create none. The closing setType needs all of them to exist.
BRFilterSearchCriteriaEditor::BRFilterSearchCriteriaEditor(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  fEnabled = new QCheckBox(this);
  fEnabled->setObjectName(QStringLiteral("mEnabled"));
  fEnabled->setChecked(true);
  fFieldBox = new QComboBox(this);
  fFieldBox->setObjectName(QStringLiteral("mFieldBox"));
  // Fields left out of the menu can still be set through setType, for example by load.
  for (const FieldEntry& entry : fields())
    if (entry.inMenu) fFieldBox->addItem(nameFromField(entry.field), entry.field);
  fOperatorBox = new QComboBox(this);
  fOperatorBox->setObjectName(QStringLiteral("mOperatorBox"));
  auto line = [this](const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setClearButtonEnabled(false);
    // textEdited fires for the user's typing and not for setText, so texts filled in by code are
    // not reported as changes.
    connect(edit, &QLineEdit::textEdited, this, &BRFilterSearchCriteriaEditor::changedLater);
    return edit;
  };
  fText = line("mText");
  fFrom = line("mFrom");
  fTo = line("mTo");
  fToLabel = new QLabel(tr("to"), this);
  fToLabel->setObjectName(QStringLiteral("mToLabel"));
  auto date = [this](const char* name) {
    auto* edit = new QDateEdit(QDate::currentDate(), this);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    // dateChanged also fires when code sets the date, which is one reason load needs fLoading.
    connect(edit, &QDateEdit::dateChanged, this, &BRFilterSearchCriteriaEditor::changedNow);
    return edit;
  };
  fDate = date("mDate");
  fDateTo = date("mDateTo");
  // A range never ends before it starts.
  connect(fDate, &QDateEdit::dateChanged, fDateTo, [this](const QDate& from) { fDateTo->setMinimumDate(from); });
  fOptions = new QComboBox(this);
  fOptions->setObjectName(QStringLiteral("mOptions"));
  // activated fires for a user's choice only, so filling the list or setting its index reports
  // nothing.
  connect(fOptions, &QComboBox::activated, this, &BRFilterSearchCriteriaEditor::changedNow);
  auto stars = [this](const char* name) {
    auto* box = new QSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, 5);
    box->setSuffix(tr(" stars"));
    connect(box, &QSpinBox::valueChanged, this, &BRFilterSearchCriteriaEditor::changedNow);
    return box;
  };
  fRating = stars("mRating");
  fRatingTo = stars("mRatingTo");
  // The order matters: getSearchCriteriaParams and load address these buttons by index, 0 for
  // Like, 1 for Not Set, 2 for Dislike.
  const char* const kFlagNames[] = {"mLike", "mNotSet", "mDislike"};
  const QStringList flagTexts{tr("Like"), tr("Not Set"), tr("Dislike")};
  for (int i = 0; i < 3; ++i) {
    auto* flag = new QRadioButton(flagTexts[i], this);
    flag->setObjectName(QLatin1String(kFlagNames[i]));
    // Moving from one button to another toggles both; reporting just the one switched on gives one
    // change for one click.
    connect(flag, &QRadioButton::toggled, this, [this](bool on) {
      if (on) changedNow();
    });
    fFlags.append(flag);
  }
  // The buttons follow the order of colorLabelNames(), so index i here is name i there. Only the
  // shown text is translated; criteria carry the untranslated name.
  for (const QString& name : colorLabelNames()) {
    auto* label = new QToolButton(this);
    label->setObjectName(QStringLiteral("mLabel") + name);
    label->setText(tr(name.toUtf8().constData()));
    label->setCheckable(true);
    connect(label, &QToolButton::toggled, this, &BRFilterSearchCriteriaEditor::changedNow);
    fLabels.append(label);
  }
  fUnits = new QLabel(this);
  fUnits->setObjectName(QStringLiteral("mUnits"));
  fRemove = new QToolButton(this);
  fRemove->setObjectName(QStringLiteral("mRemove"));
  fRemove->setText(QStringLiteral("\u2212"));
  fRemove->setToolTip(tr("Remove this rule"));
  // The row only asks to be removed and passes itself along; it does not delete itself here.
  connect(fRemove, &QToolButton::clicked, this, [this] { emit removeCriteriaEditor(this); });

  layout->addWidget(fEnabled);
  layout->addWidget(fFieldBox);
  layout->addWidget(fOperatorBox);
  // Start widgets go before the "to" label and end widgets after it, so a text, date or rating
  // range reads in the same order whichever pair is shown.
  for (QWidget* w : std::initializer_list<QWidget*>{fText, fFrom, fDate, fRating, fOptions}) layout->addWidget(w, 1);
  layout->addWidget(fToLabel);
  for (QWidget* w : std::initializer_list<QWidget*>{fTo, fDateTo, fRatingTo}) layout->addWidget(w, 1);
  for (QRadioButton* flag : std::as_const(fFlags)) layout->addWidget(flag);
  for (QToolButton* label : std::as_const(fLabels)) layout->addWidget(label);
  layout->addWidget(fUnits);
  layout->addWidget(fRemove);

  fSettle.setSingleShot(true);
  fSettle.setInterval(kTextSettleMs);
  // A text is reported once two looks at it agree. After the last key of "sky" the first timeout
  // finds a text other than fPending, stores it and starts again; the second finds it unchanged
  // and emits. Each reported key restarts the wait.
  connect(&fSettle, &QTimer::timeout, this, [this] {
    // The line breaks keep the boxes apart: "ab" with an empty box differs from "a" with "b".
    const QString seen = fText->text() + QLatin1Char('\n') + fFrom->text() + QLatin1Char('\n') + fTo->text();
    // A settled text is told whether or not completions are still offered: the count follows the
    // typing, and a completion chosen later settles as typed text does.
    if (seen == fPending) {
      emit criteriaChanged();
      return;
    }
    fPending = seen;
    fSettle.start();
  });
  connect(fEnabled, &QCheckBox::toggled, this, &BRFilterSearchCriteriaEditor::changedNow);
  connect(fFieldBox, &QComboBox::activated, this, &BRFilterSearchCriteriaEditor::onFieldChosen);
  // The widgets change before the report, so a listener finds the row already matching its new
  // operator.
  connect(fOperatorBox, &QComboBox::activated, this, [this] {
    updateValueWidgets();
    changedNow();
  });
  // Operator 0 is replaced by the field's default operator unless the field lists 0 itself.
  setType(QVExploreSearch::kFieldEverything, 0);
}

void BRFilterSearchCriteriaEditor::onFieldChosen(int index) {
  setType(fFieldBox->itemData(index).toInt(), 0);
  // setType does not emit criteriaChanged itself, so the user's choice is reported here.
  changedNow();
}

// Sets field and operator together. An unknown field leaves the row as it was, and an operator the
// field does not list becomes its default. The values are reset only when the field changes, so
// another operator on the same field keeps what was entered.
void BRFilterSearchCriteriaEditor::setType(int32_t field, int32_t op) {
  const FieldEntry* entry = fieldData(field);
  if (!entry) return;
  // Has to be compared before fField is overwritten on the next line.
  const bool sameField = field == fField;
  fField = field;
  // A field outside the menu is not found (-1): the box keeps its earlier entry, and fField alone
  // holds the true field.
  const int at = fFieldBox->findData(field);
  if (at >= 0) fFieldBox->setCurrentIndex(at);
  // Reads fField, so it must follow the assignment above; the operator can be selected only once
  // the box is filled.
  fillOperators();
  if (!entry->operators.contains(op)) op = entry->defaultOperator;
  fOperatorBox->setCurrentIndex(std::max(0, fOperatorBox->findData(op)));
  if (!sameField) {
    const QSignalBlocker quietOptions(fOptions);
    fOptions->clear();
    // The map is sorted by key, so the options appear in key order, each with its key as item data
    // for chosenKey.
    const QMap<int32_t, QString> list = valueListFor(field);
    for (auto it = list.cbegin(); it != list.cend(); ++it) fOptions->addItem(it.value(), it.key());
    fText->clear();
    fFrom->clear();
    fTo->clear();
    // Only the keyword field completes its text (the text box deletes the completers it holds).
    if (field == QVExploreSearch::kFieldHierarchicalKeyword)
      configureKeywordsField();
    else
      fText->setCompleter(nullptr);
    // Numbers take digits only (decimals also a point or a fraction bar), each box alike.
    QValidator* validator = nullptr;
    // The integer pattern also lets an empty text or a lone minus stand while typing. The decimal
    // one matches "1/250" and, where the locale uses a point, "2.8"; "1/" is an unfinished entry
    // that may be typed further.
    if (entry->control == kControlInteger)
      validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this);
    else if (entry->control == kControlDecimal)
      validator = new QRegularExpressionValidator(
          QRegularExpression(QStringLiteral("-?([0-9]*[%1|/])?[0-9]+").arg(QRegularExpression::escape(QLocale().decimalPoint()))),
          this);
    // For a field that is not a number the validator is null, which frees the boxes from the
    // previous field's pattern.
    for (QLineEdit* edit : {fText, fFrom, fTo}) edit->setValidator(validator);
    const QVariant value = entry->defaultValue;
    if (value.isValid()) {
      if (entry->control == kControlRating) {
        // A spin box emits valueChanged for values set by code too, so without the blocker a
        // default would be reported as an edit.
        const QSignalBlocker quiet(fRating);
        fRating->setValue(value.toInt());
      } else if (entry->control == kControlOptions || entry->control == kControlTrue) {
        // A default missing from the list falls back to the first option.
        fOptions->setCurrentIndex(std::max(0, fOptions->findData(value.toInt())));
      } else {
        fText->setText(value.toString());
      }
    }
  }
  // Runs for an unchanged field as well, since the operator may be a new one.
  updateValueWidgets();
}

void BRFilterSearchCriteriaEditor::fillOperators() {
  const QSignalBlocker quiet(fOperatorBox);
  fOperatorBox->clear();
  const FieldEntry* entry = fieldData(fField);
  if (!entry) return;
  for (int32_t op : entry->operators) fOperatorBox->addItem(operatorLabel(op), op);
  // A field without operators hides the box, and searchOperator then gives 0.
  fOperatorBox->setVisible(!entry->operators.isEmpty());
}

void BRFilterSearchCriteriaEditor::configureKeywordsField() {
  // The keywords are read when first needed and the model is kept for the life of the row. It
  // belongs to the row, not to a completer, so it outlives the completers made and dropped as
  // fields change.
  if (!fKeywordModel) {
    QStringList shown;
    // The call hands over a reference, released below once the paths are in a list of their own.
    // Without a service the completer simply offers nothing.
    if (QVExploreService* service = QVExploreService::sharedInstanceAddRef()) {
      const QStringList paths =
          service->metadataModel()->makeAutocompleteModel(QVExploreMetadataModel::kCompleteKeywords, QString(), 100000);
      service->Release();
      for (const QString& path : paths) shown << QVExploreHierarchicalKeywordsModel::formatHierarchicalKeyword(path);
    }
    fKeywordModel = new QStringListModel(shown, this);
  }
  auto* offer = new QCompleter(fKeywordModel, fText);
  offer->setObjectName(QStringLiteral("mKeywordCompleter"));
  offer->setCaseSensitivity(Qt::CaseInsensitive);
  // Matches anywhere in the shown path, so "beach" finds "Places > Beach" although the path starts
  // with its parent.
  offer->setFilterMode(Qt::MatchContains);
  // A chosen keyword is the row's whole text: it settles like a typed one.
  connect(offer, qOverload<const QString&>(&QCompleter::activated), this, [this] {
    fText->clearFocus();
    // Qt puts a completion in without textEdited, so the settling has to be started by hand.
    changedLater();
  });
  fText->setCompleter(offer);
}

QCompleter* BRFilterSearchCriteriaEditor::completer() const { return fText->completer(); }

// Every system other than metric, the UK's imperial one included, shows altitudes in feet.
bool BRFilterSearchCriteriaEditor::altitudeInMetres() { return QLocale().measurementSystem() == QLocale::MetricSystem; }

int32_t BRFilterSearchCriteriaEditor::searchOperator() const { return fOperatorBox->currentData().toInt(); }

bool BRFilterSearchCriteriaEditor::criteriaEnabled() const { return fEnabled->isChecked(); }

void BRFilterSearchCriteriaEditor::setCriteriaEnabled(bool enabled) {
  // Keeps the toggled signal from reporting a state set by code.
  const QSignalBlocker quiet(fEnabled);
  fEnabled->setChecked(enabled);
}

// Collects the widgets that the control and operator need, then sets the visibility of every value
// widget, so nothing stays behind from the previous choice. Values in hidden widgets are kept.
void BRFilterSearchCriteriaEditor::updateValueWidgets() {
  const FieldEntry* entry = fieldData(fField);
  const int32_t control = entry ? entry->control : kControlNone;
  const int32_t op = searchOperator();
  QList<QWidget*> shown;
  QString units;
  switch (control) {
    case kControlText:
    case kControlInteger:
    case kControlDecimal:
      if (op == kSearchOpInRange)
        shown = {fFrom, fToLabel, fTo};
      else if (operatorArity(op) > 0)
        shown = {fText};
      // Units belong to numbers that are compared; a question of emptiness shows none.
      if (control != kControlText && !IsEmptinessOp(op))
        units = fField == QVExploreSearch::kFieldGPSAltitude && !altitudeInMetres() ? tr("ft") : tr(entry->units);
      break;
    case kControlDateAlt:
    case kControlDate:
      if (op == kSearchOpInRange) {
        shown = {fDate, fToLabel, fDateTo};
      } else if (IsDayCountOp(op)) {
        // The day count borrows the text box. Operators for a named period, such as today or last
        // year, fall through both tests and show no widget.
        shown = {fText};
        units = tr("days");
      } else if (!IsDateOp(op) && !IsEmptinessOp(op)) {
        shown = {fDate};
      }
      // A date repeated every year has no year.
      fDate->setDisplayFormat(op == kSearchOpRepeatedAnnually ? QStringLiteral("MMM d") : QStringLiteral("yyyy-MM-dd"));
      break;
    case kControlTrue:
    case kControlTrueFalse:
    case kControlOptions:
      shown = {fOptions};
      break;
    case kControlRating:
      shown = op == kSearchOpInRange ? QList<QWidget*>{fRating, fToLabel, fRatingTo} : QList<QWidget*>{fRating};
      break;
    case kControlUserFlags:
      for (QRadioButton* flag : std::as_const(fFlags)) shown.append(flag);
      break;
    case kControlColorLabels:
      if (!IsEmptinessOp(op))
        for (QToolButton* label : std::as_const(fLabels)) shown.append(label);
      break;
    default:
      break;
  }
  const QList<QWidget*> all{fText, fFrom, fTo, fToLabel, fDate, fDateTo, fOptions, fRating, fRatingTo};
  for (QWidget* w : all) w->setVisible(shown.contains(w));
  for (QRadioButton* flag : std::as_const(fFlags)) flag->setVisible(shown.contains(flag));
  for (QToolButton* label : std::as_const(fLabels)) label->setVisible(shown.contains(label));
  fUnits->setText(units);
  fUnits->setVisible(!units.isEmpty());
}

QStringList BRFilterSearchCriteriaEditor::shownValueWidgets() const {
  QStringList names;
  const QList<QWidget*> all{fText, fFrom, fToLabel, fTo, fDate, fDateTo, fOptions, fRating, fRatingTo};
  // isHidden tells whether the widget itself was hidden, so the answer also holds while the row or
  // its window is not on screen yet; isVisible would say no for all of them.
  for (QWidget* w : all)
    if (!w->isHidden()) names << w->objectName();
  for (QRadioButton* flag : fFlags)
    if (!flag->isHidden()) names << flag->objectName();
  for (QToolButton* label : fLabels)
    if (!label->isHidden()) names << label->objectName();
  return names;
}

// The first value widget shown, in a fixed order: for a range that is its start, for flags or
// labels the first button. Null when the operator takes no value.
QWidget* BRFilterSearchCriteriaEditor::valueWidget() const {
  const QList<QWidget*> all{fText, fFrom, fDate, fOptions, fRating};
  for (QWidget* w : all)
    if (!w->isHidden()) return w;
  if (!fFlags.first()->isHidden()) return fFlags.first();
  if (!fLabels.first()->isHidden()) return fLabels.first();
  return nullptr;
}

void BRFilterSearchCriteriaEditor::changedNow() {
  if (fLoading) return;
  // The report below covers any text still settling, so the pending timer is stopped rather than
  // allowed to report it a second time.
  fSettle.stop();
  // Remembers the reported texts, which the next settling compares against.
  fPending = fText->text() + QLatin1Char('\n') + fFrom->text() + QLatin1Char('\n') + fTo->text();
  emit criteriaChanged();
}

void BRFilterSearchCriteriaEditor::changedLater() {
  if (fLoading) return;
  const FieldEntry* entry = fieldData(fField);
  // A text shorter than the field takes is not reported (emptied again, it is).
  const int length = fText->text().trimmed().size();
  // With a minimum of 3, "be" starts no wait while "bea" does. Length 0 passes, so that clearing
  // the box is reported too. The range boxes are not measured.
  if (entry && length > 0 && length < entry->minTextLength) return;
  fSettle.start();
}

void BRFilterSearchCriteriaEditor::setValue(const QString& text) {
  const FieldEntry* entry = fieldData(fField);
  // A changed rating is reported at once through valueChanged, unless the row is loading; a text
  // set here is not, because setText emits no textEdited.
  if (entry && entry->control == kControlRating)
    fRating->setValue(text.toInt());
  else
    fText->setText(text);
}

QString BRFilterSearchCriteriaEditor::value() const { return fText->text(); }

void BRFilterSearchCriteriaEditor::setRange(const QString& from, const QString& to) {
  fFrom->setText(from);
  fTo->setText(to);
}

// Gives 0 when nothing is selected, as after loading a key the list does not have.
int32_t BRFilterSearchCriteriaEditor::chosenKey() const {
  return fOptions->currentIndex() < 0 ? 0 : fOptions->currentData().toInt();
}

QVExploreSearchParams::_Value BRFilterSearchCriteriaEditor::numberValue() const {
  const int32_t op = searchOperator();
  if (op == kSearchOpInRange) {
    const QString from = fFrom->text().trimmed();
    const QString to = fTo->text().trimmed();
    // A half-filled range counts as no value, which the caller takes as an unfinished rule.
    if (from.isEmpty() || to.isEmpty()) return {};
    // Shutter speeds go into the criterion with their ends swapped: 1/60 to 1/250 in the row
    // becomes Value(1/250, 1/60). load swaps them back, so the two places must change together.
    return fField == QVExploreSearch::kFieldShutterSpeed ? Value(to, from) : Value(from, to);
  }
  const QString text = fText->text().trimmed();
  return text.isEmpty() ? Value() : Value(text);
}

// Writes the row's rule into params and returns false when there is none to set, as with an
// unfinished value. Fields with a setter of their own come first, then those with an ndeBit, then
// the rest by control. The enabled box is not looked at, so a caller has to ask criteriaEnabled
// itself.
bool BRFilterSearchCriteriaEditor::getSearchCriteriaParams(QVExploreSearchParams& params) const {
  using namespace QVExploreSearch;
  const FieldEntry* entry = fieldData(fField);
  if (!entry) return false;
  const int32_t op = searchOperator();
  Criterion c;
  c.field = fField;
  c.op = op;
  switch (fField) {
    case kFieldHierarchicalKeyword:
      // The shown form ("Places > Beach") back to the stored levels.
      params.addHierarchicalKeyword(QVExploreHierarchicalKeywordsModel::condenseHierarchicalKeyword(
                                        fText->text().trimmed().replace(QStringLiteral(" > "), QStringLiteral("|"))),
                                    op);
      params.setHierarchicalKeywordOperator(op);
      return true;
    case kFieldTypes:
      // Key 0 means no type is chosen, so there is no rule.
      if (chosenKey() == 0) return false;
      params.setTypes({chosenKey()}, op);
      return true;
    case kFieldPublishedToService:
      params.setPublishedToService(chosenKey());
      return true;
    case kFieldLabels: {
      QStringList names;
      for (int i = 0; i < fLabels.size(); ++i)
        if (fLabels[i]->isChecked()) names << colorLabelNames()[i];
      // No label checked means an unfinished rule, except for the emptiness operators, which need
      // no names.
      if (names.isEmpty() && !IsEmptinessOp(op)) return false;
      // Buttons hidden by an emptiness operator may still be checked, so their names are dropped
      // here.
      params.setLabels(IsEmptinessOp(op) ? QStringList() : names, op);
      return true;
    }
    case kFieldUserFlags: {
      // Starts at -1 because 0 is a real code, that of Not Set.
      int32_t flag = -1;
      if (fFlags[2]->isChecked()) flag = 2;
      else if (fFlags[0]->isChecked()) flag = 4;
      else if (fFlags[1]->isChecked()) flag = 0;
      if (flag < 0) return false;
      params.setUserFlags({flag}, op);
      return true;
    }
    case kFieldSeason:
    case kFieldSeason2:
      // The list's key is translated for the catalogue with the help of the field, since two
      // fields share this case; load turns it back.
      params.setSeason(seasonToCatalogue(fField, chosenKey()), op);
      return true;
    case kFieldCopyrightStatus:
      params.setCopyrightStatus(copyrightCode(chosenKey()), op);
      return true;
    case kFieldFaceGender:
      params.setFaceGender(Value(chosenKey()), op);
      return true;
    case kFieldRating:
      c.value = op == kSearchOpInRange ? Value(QString::number(fRating->value()), QString::number(fRatingTo->value()))
                                       : Value(QString::number(fRating->value()));
      return params.setCriterion(c);
    case kFieldCaptureDate:
    case kFieldEditDate:
      if (op == kSearchOpInRange) {
        // Moving the start past the end calls changedNow before the second connection lifts the
        // end's minimum, so a listener reading the row at that moment finds the range reversed.
        if (fDateTo->date() < fDate->date()) return false;
        c.value = Value(fDate->date(), fDateTo->date());
      } else if (IsDayCountOp(op)) {
        if (fText->text().trimmed().isEmpty()) return false;
        c.value = Value(fText->text().trimmed());
      } else if (!IsDateOp(op) && !IsEmptinessOp(op)) {
        c.value = Value(fDate->date());
      }
      return params.setCriterion(c);
    default:
      break;
  }
  if (const int32_t bit = ndeBit(fField)) {
    params.setNdeSettings(bit, op);
    return true;
  }
  switch (entry->control) {
    case kControlText: {
      const QString text = fText->text().trimmed();
      // A rule still to be typed sets nothing (only the questions of emptiness need no text).
      if (text.isEmpty() && operatorArity(op) > 0) return false;
      c.value = Value(text);
      return params.setCriterion(c);
    }
    case kControlInteger:
    case kControlDecimal:
      c.value = numberValue();
      // Empty or not, a question of emptiness needs no value.
      if (c.value.isNull() && !IsEmptinessOp(op)) return false;
      // The row shows feet here while the criterion holds metres; load converts the other way.
      if (fField == kFieldGPSAltitude && !altitudeInMetres()) c.value.convertToMeters();
      return params.setCriterion(c);
    case kControlOptions:
      c.value = Value(chosenKey());
      return params.setCriterion(c);
    // A control with no case here, on a field not handled above, sets no rule.
    default:
      return false;
  }
}

// Fills the row from a stored criterion. The field and operator go in first, because setType
// clears the values and fills the lists from which the options are then picked.
void BRFilterSearchCriteriaEditor::load(const QVExploreSearchParams::Criterion& criterion, bool enabled) {
  using namespace QVExploreSearch;
  // Spin boxes, date editors and buttons signal changes made by code as well; the flag keeps each
  // of them from being reported as the user's edit.
  fLoading = true;
  int32_t field = criterion.field;
  int32_t key = criterion.value.first.toInt();
  // Both the field and the key may be replaced, so this must come before setType, which uses the
  // field.
  if (field == kFieldSeason || field == kFieldSeason2) seasonFromCatalogue(criterion.value.first.toInt(), &field, &key);
  if (field == kFieldCopyrightStatus)
    key = IsEmptinessOp(criterion.op) ? 0 : copyrightKey(criterion.value.first.toString());
  if (field == kFieldFaceGender) key = criterion.value.first.toInt();
  // The published-to-service setter takes no operator, so the row shows "is" whatever the
  // criterion holds.
  setType(field, field == kFieldPublishedToService ? kSearchOpIs : criterion.op);
  setCriteriaEnabled(enabled);
  const FieldEntry* entry = fieldData(field);
  const int32_t control = entry ? entry->control : kControlNone;
  if (field == kFieldHierarchicalKeyword) {
    fText->setText(QVExploreHierarchicalKeywordsModel::formatHierarchicalKeyword(criterion.texts.value(0)));
  } else if (field == kFieldTypes) {
    fOptions->setCurrentIndex(fOptions->findData(criterion.ints.value(0)));
  } else if (field == kFieldLabels) {
    // Sets every button on or off, so checks from an earlier load do not remain.
    for (int i = 0; i < fLabels.size(); ++i) fLabels[i]->setChecked(criterion.texts.contains(colorLabelNames()[i]));
  } else if (field == kFieldUserFlags) {
    // Reverses the codes written by getSearchCriteriaParams: 4, 0 and 2 belong to buttons 0, 1 and
    // 2. A criterion without a flag gives -1, which matches none.
    const int32_t flag = criterion.ints.value(0, -1);
    fFlags[0]->setChecked(flag == 4);
    fFlags[1]->setChecked(flag == 0);
    fFlags[2]->setChecked(flag == 2);
  } else if (field == kFieldRating) {
    fRating->setValue(criterion.value.first.toInt());
    fRatingTo->setValue(criterion.value.second.toInt());
  } else if (control == kControlDate || control == kControlDateAlt) {
    if (criterion.op == kSearchOpInRange) {
      // The start goes first because it moves the end's minimum. With a minimum of 2023-05-01 left
      // from before, an end of 2022-02-01 set first would be held at that minimum.
      fDate->setDate(criterion.value.first.toDate());
      fDateTo->setDate(criterion.value.second.toDate());
    } else if (IsDayCountOp(criterion.op)) {
      fText->setText(criterion.value.first.toString());
    } else if (criterion.value.first.canConvert<QDate>() && criterion.value.first.toDate().isValid()) {
      fDate->setDate(criterion.value.first.toDate());
    }
  } else if (control == kControlOptions || control == kControlTrue || control == kControlTrueFalse) {
    // A stored key the list has not selects nothing.
    fOptions->setCurrentIndex(ndeBit(field) ? 0 : fOptions->findData(key));
  } else {
    // Works on a copy, since the conversion to feet changes the value and the criterion is const.
    Value value = criterion.value;
    if (field == kFieldGPSAltitude && !altitudeInMetres()) value.convertToFeet();
    if (criterion.op != kSearchOpInRange)
      fText->setText(value.first.toString());
    else if (field == kFieldShutterSpeed)
      setRange(value.second.toString(), value.first.toString());
    else
      setRange(value.first.toString(), value.second.toString());
  }
  updateValueWidgets();
  fLoading = false;
}
