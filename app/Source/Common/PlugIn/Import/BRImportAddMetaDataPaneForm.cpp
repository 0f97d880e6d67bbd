// The Add Metadata pane's form, built in code, and the rules that run while it is edited: the end
// of an edit, the author and creator mirrored, keywords added with completion from the library's
// keywords, GPS checked as it is typed and when it is left, the colour buttons as one choice.
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

#include "BRImportAddMetaDataPane.h"
#include "BRMetaDataPane.h"
#include "BRMetaDataPresets.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataModel.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtLocationUtils.h"
#include "ZarvoAdvancedWidget.h"
#include "ZarvoComboBox.h"
#include "ZarvoGPSValidator.h"
#include "ZarvoLineEdit.h"
#include "ZarvoRatingWidget.h"
#include "ZarvoTextEdit.h"
#include "ZarvoToolButton.h"

namespace {

// Builds the pane's form from the textFields table and runs the rules of editing it. buildForm
// makes the controls, then initializeControls connects them. The end of an edit in a line or text
// box reaches onEditingFinished, which applies that control's rule, refreshes the preset's mark
// and emits paramsChanged; colour changes do the last two through onColour. fEditDepth keeps an
// edit that ends during another from running the rules again. Each field's original text is the
// baseline for telling a change and for taking back a refused position.
QString TrForm(const char* text) { return QCoreApplication::translate("BRImportAddMetaDataPane", text); }

struct ColourLook {
  const char* tip;
  const char* normal;
  const char* checked;
  const char* disabled;
};
// Entry i must describe the colour of colourKeys entry i, because buttons and keys are matched by
// index. The tip also forms the button's object name, and the other strings are red, green and
// blue values placed inside rgba().
constexpr ColourLook kColourLooks[] = {
    {"Red", "140, 80, 80", "250, 48, 28", "95, 50, 50"},
    {"Yellow", "140, 140, 70", "255, 248, 55", "95, 95, 45"},
    {"Green", "80, 125, 80", "65, 251, 48", "55, 90, 55"},
    {"Blue", "80, 105, 140", "24, 154, 252", "50, 65, 95"},
    {"Purple", "99, 91, 126", "149, 79, 251", "65, 50, 95"},
};

// The group strings have to equal those in textFields, and their order here is the order on the
// form. Info and exif are absent because buildForm gives them sections of their own.
const struct {
  const char* group;
  const char* heading;
} kIptcGroups[] = {{"contact", "Contact:"}, {"content", "Content:"}, {"image", "Image:"}, {"status", "Status:"},
                   {"copyright", "Copyright:"}};

// Creating the layout on the widget installs it at once, so the widget must not have a layout yet.
QFormLayout* FormOf(QWidget* widget) {
  auto* form = new QFormLayout(widget);
  form->setContentsMargins(0, 2, 6, 0);
  form->setHorizontalSpacing(2);
  form->setVerticalSpacing(2);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  return form;
}

QLabel* LabelOf(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Each section has its own form layout, so this shared minimum lines up their field columns as
  // long as no label is wider.
  label->setMinimumWidth(78);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

ZarvoLineEdit* LineOf(const char* object, QWidget* parent) {
  auto* edit = new ZarvoLineEdit(parent);
  // The name is what field() searches for, so it has to stay unique within the pane.
  edit->setObjectName(QLatin1String(object));
  edit->setMinimumSize(160, 18);
  edit->setFocusPolicy(Qt::ClickFocus);
  edit->setBorderStyle(true);
  return edit;
}

void AddLine(QFrame* frame, QVBoxLayout* column) {
  frame->setFrameShape(QFrame::HLine);
  frame->setFrameShadow(QFrame::Sunken);
  column->addWidget(frame);
}

}  // namespace

// Runs once, from the constructor. The edits of textFields are made by group in separate passes,
// yet each is stored at its index in the table, so fTextEdits follows the table and not the order
// on the form.
void BRImportAddMetaDataPane::buildForm() {
  setMinimumHeight(50);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 4, 8, 6);
  fBody = new QWidget(this);
  fBody->setObjectName(QStringLiteral("mMetadataBody"));
  outer->addWidget(fBody);
  auto* column = new QVBoxLayout(fBody);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* top = new QWidget(fBody);
  QFormLayout* topForm = FormOf(top);
  fPresets = new ZarvoComboBox(top);
  fPresets->setObjectName(QStringLiteral("mPresetsComboBox"));
  fPresets->setMinimumSize(160, 22);
  fPresets->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QLabel* presetsLabel = LabelOf(TrForm("Presets"), top);
  topForm->addRow(presetsLabel, fPresets);
  fRows << qMakePair(presetsLabel, static_cast<QWidget*>(fPresets));
  column->addWidget(top);
  AddLine(new QFrame(fBody), column);

  // The always-visible part: author, copyright, keyword entry, keywords.
  auto* info = new QWidget(fBody);
  info->setObjectName(QStringLiteral("mInfoWidget"));
  QFormLayout* infoForm = FormOf(info);
  // Also notes the pair in fRows, the list traceFields walks. A row put into a form directly, like
  // that of rating and colours, is not traced.
  const auto addRow = [this](QFormLayout* form, QWidget* parent, const QString& label, QWidget* control) {
    QLabel* shown = LabelOf(label, parent);
    form->addRow(shown, control);
    fRows << qMakePair(shown, control);
    return shown;
  };
  fAuthor = LineOf("mAuthorEdit", info);
  addRow(infoForm, info, TrForm("Author"), fAuthor);
  // Sized before the group loops so that each can write to its own index; an entry is null until
  // its group has been built.
  fTextEdits.resize(textFields().size());
  for (int i = 0; i < textFields().size(); ++i)
    if (QLatin1String(textFields()[i].group) == QLatin1String("info")) {
      fTextEdits[i] = LineOf(textFields()[i].object, info);
      QLabel* label = addRow(infoForm, info, TrForm(textFields()[i].label), fTextEdits[i]);
      label->setStyleSheet(QStringLiteral("QLabel { color: rgba(217,217,217,255); } QLabel:disabled { color: rgba(150,150,150,255); }"));
    }
  fAddKeyword = LineOf("mAddKeywordEdit", info);
  addRow(infoForm, info, TrForm("Add Keyword"), fAddKeyword);
  fKeywords = new ZarvoTextEdit(info);
  fKeywords->setObjectName(QStringLiteral("mKeywordsText"));
  fKeywords->setFixedHeight(66);
  fKeywords->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab goes on to the next control instead of putting a tab character into the keywords.
  fKeywords->setTabChangesFocus(true);
  addRow(infoForm, info, TrForm("Keywords"), fKeywords);
  column->addWidget(info);

  fMore = new ZarvoAdvancedWidget(fBody);
  fMore->setObjectName(QStringLiteral("mMoreShowHideWidget"));
  fMore->setText(TrForm("More"));
  column->addWidget(fMore);

  // Under "More": description, rating and label; the editable EXIF; the IPTC groups.
  fMoreSections = new QWidget(fBody);
  fMoreSections->setObjectName(QStringLiteral("mMoreSections"));
  auto* more = new QVBoxLayout(fMoreSections);
  more->setContentsMargins(0, 0, 0, 0);
  more->setSpacing(2);
  auto* description = new QWidget(fMoreSections);
  description->setObjectName(QStringLiteral("mDescriptionWidget"));
  QFormLayout* descriptionForm = FormOf(description);
  fDescription = new ZarvoTextEdit(description);
  fDescription->setObjectName(QStringLiteral("mDescriptionText"));
  fDescription->setFixedHeight(44);
  fDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fDescription->setTabChangesFocus(true);
  addRow(descriptionForm, description, TrForm("Description"), fDescription);
  auto* marks = new QWidget(description);
  auto* marksRow = new QHBoxLayout(marks);
  marksRow->setContentsMargins(0, 0, 0, 0);
  fRating = new ZarvoRatingWidget(marks);
  fRating->setObjectName(QStringLiteral("mRatingsWidget"));
  fRating->setMinimumSize(20, 20);
  marksRow->addWidget(fRating);
  auto* colours = new QWidget(marks);
  colours->setObjectName(QStringLiteral("mColorButtons"));
  auto* coloursRow = new QHBoxLayout(colours);
  coloursRow->setContentsMargins(0, 0, 0, 0);
  coloursRow->setSpacing(3);
  for (const ColourLook& look : kColourLooks) {
    auto* button = new ZarvoToolButton(colours);
    // Gives names such as colorRedButton.
    button->setObjectName(QStringLiteral("color%1Button").arg(QLatin1String(look.tip)));
    button->setFixedSize(15, 15);
    button->setIconSize(QSize(15, 15));
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setToolTip(TrForm(look.tip));
    // The disabled rule stands last because it weighs the same as the checked one: in a pane
    // switched off, a checked button then shows its disabled colour.
    button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid rgba(65, 65, 65, 255); background: rgba(%1, 255); }"
                                         "QToolButton:pressed, QToolButton:checked { background: rgba(%2, 255); }"
                                         "QToolButton:disabled { background: rgba(%3, 255); }")
                              .arg(QLatin1String(look.normal), QLatin1String(look.checked), QLatin1String(look.disabled)));
    coloursRow->addWidget(button);
    fColours << button;
  }
  marksRow->addWidget(colours);
  marksRow->addStretch(1);
  // The empty label keeps rating and colours in the field column, under the description.
  descriptionForm->addRow(new QLabel(description), marks);
  more->addWidget(description);
  auto* exif = new QWidget(fMoreSections);
  exif->setObjectName(QStringLiteral("mExifWidget"));
  QFormLayout* exifForm = FormOf(exif);
  exifForm->addRow(new QLabel(TrForm("Editable EXIF:"), exif));
  for (int i = 0; i < textFields().size(); ++i)
    if (QLatin1String(textFields()[i].group) == QLatin1String("exif")) {
      fTextEdits[i] = LineOf(textFields()[i].object, exif);
      addRow(exifForm, exif, TrForm(textFields()[i].label), fTextEdits[i]);
    }
  more->addWidget(exif);
  auto* iptc = new QWidget(fMoreSections);
  iptc->setObjectName(QStringLiteral("mIptcWidget"));
  auto* iptcColumn = new QVBoxLayout(iptc);
  iptcColumn->setContentsMargins(0, 0, 0, 0);
  for (const auto& group : kIptcGroups) {
    AddLine(new QFrame(iptc), iptcColumn);
    auto* box = new QWidget(iptc);
    QFormLayout* form = FormOf(box);
    auto* heading = new QLabel(TrForm(group.heading), box);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    form->addRow(heading);
    // The creator is no entry of textFields, since it mirrors the author and has no value of its
    // own in the record. It is therefore made by hand at the head of its group.
    if (QLatin1String(group.group) == QLatin1String("contact")) {
      fCreator = LineOf("mCreatorEdit", box);
      addRow(form, box, TrForm("Creator"), fCreator);
    }
    for (int i = 0; i < textFields().size(); ++i)
      if (QLatin1String(textFields()[i].group) == QLatin1String(group.group)) {
        fTextEdits[i] = LineOf(textFields()[i].object, box);
        QLabel* label = addRow(form, box, TrForm(textFields()[i].label), fTextEdits[i]);
        if (QLatin1String(textFields()[i].object) == QLatin1String("mUsageTermsEdit"))
          label->setStyleSheet(QStringLiteral("QLabel { color: rgba(217,217,217,255); } QLabel:disabled { color: rgba(150,150,150,255); }"));
      }
    iptcColumn->addWidget(box);
  }
  more->addWidget(iptc);
  column->addWidget(fMoreSections);
  // Looked up once all groups are built. The name has to match the table's, because markGPS and
  // initializeControls use fGPS without a null test.
  for (int i = 0; i < textFields().size(); ++i)
    if (QLatin1String(textFields()[i].object) == QLatin1String("mGpsEdit")) fGPS = fTextEdits[i];
}

void BRImportAddMetaDataPane::initializeControls() {
  fPresets->setPlaceholderText(TrForm("None"));
  connect(fRating, &ZarvoRatingWidget::ratingChanged, this, [this] { emit paramsChanged(); });
  // Completion from the library's keywords, asked as the entry is typed.
  fCompletions = new QStringListModel(this);
  fCompleter = new QCompleter(fCompletions, this);
  fCompleter->setCaseSensitivity(Qt::CaseInsensitive);
  fAddKeyword->setCompleter(fCompleter);
  // textEdited comes from the user's typing and not from setText, so filling in or clearing the
  // entry by code does not query the library again.
  connect(fAddKeyword, &QLineEdit::textEdited, this, &BRImportAddMetaDataPane::refreshCompletions);
  connect(fCompleter, qOverload<const QString&>(&QCompleter::activated), this,
          &BRImportAddMetaDataPane::onAutocompleteActivate);
  populateMetadataPresetList(fPresets);
  // activated reports a choice by the user only; setting the box's row by code does not apply a
  // preset.
  connect(fPresets, qOverload<int>(&QComboBox::activated), this, &BRImportAddMetaDataPane::onPresetChosen);
  // This list is both the tab order and the set of controls whose end of edit is heard. A control
  // left out would neither run its rule nor have its place in the order.
  QList<QWidget*> order{fAuthor};
  for (int i = 0; i < textFields().size(); ++i)
    if (QLatin1String(textFields()[i].group) == QLatin1String("info")) order << fTextEdits[i];
  order << fAddKeyword << fKeywords << fDescription;
  for (int i = 0; i < textFields().size(); ++i)
    if (QLatin1String(textFields()[i].group) == QLatin1String("exif")) order << fTextEdits[i];
  order << fCreator;
  // The info and exif edits are already listed, so this adds the IPTC ones in table order, after
  // the creator that heads them.
  for (int i = 0; i < textFields().size(); ++i)
    if (!order.contains(fTextEdits[i])) order << fTextEdits[i];
  for (QWidget* control : order) {
    if (auto* line = qobject_cast<ZarvoLineEdit*>(control))
      connect(line, &QLineEdit::editingFinished, this, &BRImportAddMetaDataPane::onEditingFinished);
    else if (auto* text = qobject_cast<ZarvoTextEdit*>(control))
      connect(text, &ZarvoTextEdit::textEditFinished, this, &BRImportAddMetaDataPane::onEditingFinished);
  }
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  connect(fGPS, &QLineEdit::textEdited, this, &BRImportAddMetaDataPane::onGPSTextEdited);
  for (int i = 0; i < fColours.size(); ++i)
    connect(fColours[i], &QToolButton::toggled, this, [this, i](bool checked) { onColour(i, checked); });
  fGPSValidator = new ZarvoGPSValidator(this);
  // Needed besides editingFinished, because the filter sees why the focus left and acts before the
  // edit itself handles the event.
  fGPS->installEventFilter(this);
  connect(fMore, &ZarvoAdvancedWidget::expandedChanged, this, &BRImportAddMetaDataPane::onMoreWidget);
  // expandedChanged reports later changes only, so the sections are brought to the initial state
  // by hand.
  onMoreWidget(fMore->isExpanded());
  // The constructor has already set the switch to off, so the form starts disabled.
  fBody->setEnabled(onOffChecked());
}

void BRImportAddMetaDataPane::refreshCompletions(const QString& prefix) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // The catalogue is asked only while it is running. Without it, or for a blank entry, the list is
  // emptied so that completions of earlier typing do not linger.
  QVExploreMetadataModel* model = catalogue && QVExploreService::sRunning.load() ? catalogue->metadataModel() : nullptr;
  const QString typed = prefix.trimmed();
  fCompletions->setStringList(model && !typed.isEmpty()
                                  ? model->makeAutocompleteModel(QVExploreMetadataModel::kCompleteKeywords, typed)
                                  : QStringList());
}

// For Places|Paris the library is asked for completions of Paris, and the answer must contain
// exactly Places|Paris. A different parent or different case does not count.
bool BRImportAddMetaDataPane::isLibraryKeyword(const QString& keyword) const {
  // Without "|" there are no levels to protect, so the lookup is spared.
  if (!keyword.contains(QLatin1Char('|'))) return false;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // With no running catalogue the answer is false, and the entry is handled like one typed by
  // hand.
  QVExploreMetadataModel* model = catalogue && QVExploreService::sRunning.load() ? catalogue->metadataModel() : nullptr;
  // Found by its last level, as the completion lists it.
  return model && model->makeAutocompleteModel(QVExploreMetadataModel::kCompleteKeywords,
                                                keyword.section(QLatin1Char('|'), -1), 1000)
                      .contains(keyword);
}

// Text and original are set together, so a value placed by code becomes the new baseline: it is no
// edit of the user's, and restoreOriginalText comes back to it. Signals are blocked so that
// filling the form does not look like editing. A control of another type is left untouched.
void BRImportAddMetaDataPane::setEditText(QWidget* control, const QString& text) {
  const QSignalBlocker quiet(control);
  if (auto* line = qobject_cast<ZarvoLineEdit*>(control)) {
    line->setOriginalText(text, QString());
    line->setText(text);
    line->setToolTip(text);
    // A text longer than the field then shows its beginning, not its end.
    line->setCursorPosition(0);
  } else if (auto* field = qobject_cast<ZarvoTextEdit*>(control)) {
    field->setOriginalText(text, QString());
    field->setPlainText(text);
    field->setToolTip(text);
  }
}

// Changes the look only, neither text nor signals. An empty style sheet gives the edit its
// inherited frame back.
void BRImportAddMetaDataPane::markGPS(bool refused) {
  fGPS->setProperty("invalid", refused);
  fGPS->setStyleSheet(refused ? QStringLiteral("QLineEdit { border: 1px solid rgba(230, 60, 40, 255); }") : QString());
}

void BRImportAddMetaDataPane::onEditingFinished() {
  // Null when the slot is called outside a signal. Both casts below then fail, and only the preset
  // rows and the change signal are left to do.
  QObject* sender = this->sender();
  // Another edit may end while one is being handled, for instance when the GPS warning takes the
  // focus. The change is still reported, but the rules do not run a second time on a half-settled
  // field.
  if (fEditDepth > 0) {
    emit paramsChanged();
    return;
  }
  ++fEditDepth;
  bool changed = false;
  if (auto* line = qobject_cast<ZarvoLineEdit*>(sender)) {
    // Asked before anything is rewritten, because the new text and the new original below would
    // alter the answer.
    changed = line->isChanged();
    // A line holds at most 32,767 characters (the field's own limit), which any record keeps.
    QString text = line->text();
    if (line == fGPS && !text.isEmpty() && !isGPSTextInvalid(text)) {
      // A position is shown and kept in one form, whatever form it was typed in.
      QString normalized;
      // Zero means the text was converted. A position already in the common form is not set again,
      // which leaves the cursor where it was.
      if (QVQtLocationUtils::getNormalizedGpsString(text, normalized) == 0 && normalized != text) {
        const QSignalBlocker quiet(line);
        line->setText(normalized);
        text = normalized;
      }
    }
    // The baseline is the normalized text, so leaving the field again untouched is not taken for a
    // change.
    if (changed) line->setOriginalText(text, QString());
    if (line == fGPS) {
      // When a changed text is left by mouse or Tab, eventFilter has already put the old one back.
      // A refused text therefore gets here by Return or by another loss of focus, and it stays in
      // the field, marked.
      const bool refused = isGPSTextInvalid(text);
      markGPS(refused);
      if (refused && fController) fController->showInvalidGPSWarningMessage();
    } else if (line == fAuthor) {
      // setText does not raise editingFinished, so the two mirrored edits cannot call each other
      // in a loop.
      fCreator->setText(fAuthor->text());
    } else if (line == fCreator) {
      // Has to happen before updatePresetMark, whose record takes the artists from the author
      // edit.
      fAuthor->setText(fCreator->text());
    } else if (line == fAddKeyword) {
      // A keyword of the library (a completion taken) keeps its levels; a typed one loses "|".
      const QString typed = fAddKeyword->text().trimmed();
      const QString condensed = QVExploreHierarchicalKeywordsModel::condenseHierarchicalKeyword(typed);
      const QString keyword = isLibraryKeyword(condensed) ? condensed : BRMetaDataPane::normalizeAddKeyword(typed);
      const QString keywords = fKeywords->toPlainText();
      if (!keyword.isEmpty() && !keywords.contains(keyword))
        fKeywords->setPlainText(keywords.trimmed().isEmpty() ? keyword : keywords + QStringLiteral(", ") + keyword);
      const QSignalBlocker quiet(fAddKeyword);
      // The entry is emptied even when no keyword was added, ready for the next one.
      fAddKeyword->clear();
    }
  } else if (auto* field = qobject_cast<ZarvoTextEdit*>(sender)) {
    changed = field->isChanged();
    // A text box has no rule of its own; its present text just becomes the baseline for the next
    // edit.
    if (changed) field->setOriginalText(field->toPlainText(), QString());
  }
  // An edit that changed nothing skips the comparison with the preset and refreshes the rows only.
  updatePresetMark(changed);
  // Lowered before the signal, so an edit ended by a receiver of paramsChanged is handled in full.
  --fEditDepth;
  emit paramsChanged();
}

void BRImportAddMetaDataPane::onGPSTextEdited(const QString& text) {
  // A half-typed position is often refused, so refusal while typing is only logged and the red
  // frame waits for the end of the edit. An accepted text removes an old mark at once and is
  // reported.
  if (!isGPSTextInvalid(text)) {
    markGPS(false);
    emit paramsChanged();
    return;
  }
  QVLogUTF8("GPS format is not recognized \"%s\"\n", text.toLocal8Bit().constData());
}

// Runs before the edit handles its own loss of focus, so the editingFinished that follows already
// sees the restored text.
bool BRImportAddMetaDataPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fGPS && event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Other reasons, such as a popup or another window becoming active, leave the text alone so
    // that the user can come back and finish it.
    if ((reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
        fGPS->isChanged() && isGPSTextInvalid(fGPS->text())) {
      if (fController) fController->showInvalidGPSWarningMessage();
      const QSignalBlocker quiet(fGPS);
      fGPS->restoreOriginalText();
      markGPS(false);
    }
  }
  // The event is passed on, so the edit still handles its loss of focus.
  return ZarvoPaneControlsWidget::eventFilter(watched, event);
}

// The buttons are connected by toggled, so unchecking another one runs this slot again with
// checked false. Going from Red to Green thus emits paramsChanged twice: first from Red's
// unchecking, then from Green. Clicking the checked colour again leaves no label at all.
void BRImportAddMetaDataPane::onColour(int index, bool checked) {
  if (checked)
    for (int i = 0; i < fColours.size(); ++i)
      if (i != index) fColours[i]->setChecked(false);
  updatePresetMark(true);
  emit paramsChanged();
}

void BRImportAddMetaDataPane::onMoreWidget(bool expanded) {
  // Hidden fields keep their text, and currentMetadata reads them whether "More" is open or not.
  fMoreSections->setVisible(expanded);
  // The fields "More" shows or hides are traced in their new places.
  if (HMUtils::startupTraceEnabled()) QTimer::singleShot(0, this, [this] { traceFields(); });
}

void BRImportAddMetaDataPane::onAutocompleteActivate(const QString& text) {
  fAddKeyword->setText(text);
  // Losing the focus makes the edit emit editingFinished, and onEditingFinished then moves the
  // keyword into the list.
  fAddKeyword->clearFocus();
  // The explicit signal below also follows a focus loss that has already ended the edit; that
  // second pass finds the entry emptied by the first.
  if (fAddKeyword->hasFocus()) return;
  // Taking the focus away ends the edit; where it had none, the keyword is added at once.
  QMetaObject::invokeMethod(fAddKeyword, "editingFinished");
}

// Rows are traced in the order they were built, with positions in screen coordinates. Labels are
// not unique: City stands for a contact field and an image field, so only the order tells their
// lines apart.
void BRImportAddMetaDataPane::traceFields() const {
  if (!HMUtils::startupTraceEnabled()) return;
  for (const auto& row : fRows) {
    // False as well when a parent is hidden, so the fields under a closed "More" give no line.
    if (!row.second->isVisible()) continue;
    const QPoint origin = row.second->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: field %1 %2 %3 %4 %5")
                                             .arg(row.first->text())
                                             .arg(origin.x())
                                             .arg(origin.y())
                                             .arg(row.second->width())
                                             .arg(row.second->height()));
  }
  // The "More" switch is a widget of its own without a label in fRows, so it is traced separately
  // under a fixed name.
  const QPoint more = fMore->mapToGlobal(QPoint(0, 0));
  if (fMore->isVisible())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("import: field More %1 %2 %3 %4").arg(more.x()).arg(more.y()).arg(fMore->width()).arg(fMore->height()));
}
