// One rule row of the search window: on/off box, field, operator, the value widgets the field's
// control type and the operator call for, units and remove; read into and loaded from criteria.
#pragma once

#include <QList>
#include <QTimer>
#include <QWidget>

#include <cstdint>

#include "QVExploreSearchParams.h"

class QCheckBox;
class QComboBox;
class QCompleter;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QStringListModel;
class QToolButton;

class BRFilterSearchCriteriaEditor : public QWidget {
  Q_OBJECT

 public:
  // Typed text is reported once it stayed the same over two ticks of this timer.
  static constexpr int kTextSettleMs = 800;

  explicit BRFilterSearchCriteriaEditor(QWidget* parent = nullptr);

  // The field and operator (an operator the field does not offer becomes its default).
  void setType(int32_t field, int32_t op);
  int32_t type() const { return fField; }
  int32_t searchOperator() const;
  bool criteriaEnabled() const;
  void setCriteriaEnabled(bool enabled);

  // Fills the row from one stored criterion (a keyword criterion: its first keyword).
  void load(const QVExploreSearchParams::Criterion& criterion, bool enabled);
  // Puts the row's criterion into params through the field's setter (switched off too: the node
  // it goes to says so); false when the row sets nothing (a value that is not there).
  bool getSearchCriteriaParams(QVExploreSearchParams& params) const;

  // The one text box's text (text, number and day-count values; a rating's stars); the range boxes.
  void setValue(const QString& text);
  QString value() const;
  void setRange(const QString& from, const QString& to);

  // The widgets shown for the value, by their object names (tests and traces).
  QStringList shownValueWidgets() const;
  // The value widget to type into or click (the first one shown); null when none.
  QWidget* valueWidget() const;
  QComboBox* fieldBox() const { return fFieldBox; }
  QComboBox* operatorBox() const { return fOperatorBox; }
  // The text box's completer (the keyword field's only); null otherwise.
  QCompleter* completer() const;

  // Altitudes are typed and shown in feet where the locale does not measure in metres; the
  // catalogue keeps metres.
  static bool altitudeInMetres();

 signals:
  void criteriaChanged();
  void removeCriteriaEditor(BRFilterSearchCriteriaEditor* row);

 private:
  void fillOperators();
  void configureKeywordsField();
  void updateValueWidgets();
  void onFieldChosen(int index);
  void changedNow();
  void changedLater();
  int32_t chosenKey() const;
  QVExploreSearchParams::_Value numberValue() const;

  int32_t fField = 0;
  bool fLoading = false;
  QCheckBox* fEnabled;
  QComboBox* fFieldBox;
  QComboBox* fOperatorBox;
  QLineEdit* fText;
  QLineEdit* fFrom;
  QLineEdit* fTo;
  QLabel* fToLabel;
  QDateEdit* fDate;
  QDateEdit* fDateTo;
  QComboBox* fOptions;
  QSpinBox* fRating;
  QSpinBox* fRatingTo;
  QList<QRadioButton*> fFlags;    // like, not set, dislike
  QList<QToolButton*> fLabels;    // None, Red, Yellow, Green, Blue, Purple
  QLabel* fUnits;
  QToolButton* fRemove;
  QTimer fSettle;
  QString fPending;  // the texts seen at the last tick
  QStringListModel* fKeywordModel = nullptr;  // the catalogue's keywords, made on first use
};
