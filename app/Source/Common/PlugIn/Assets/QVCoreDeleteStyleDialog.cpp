// The dialog that picks one style or preset to delete.
#include "QVCoreDeleteStyleDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "QVNDService.h"

// Fills a combo box with names that carry ids and hands back the id of the one confirmed. Each
// constructor runs setUp() first, because it creates the widgets the other helpers use, then adds
// the prompt and the entries, and calls finish() last. The prompt has to be row 0: finish()
// disables that row, and onIndexChanged() enables Delete only for rows above it. onAccepted()
// stores the current row's id, which the caller reads through presetStyleID().
QVCoreDeleteStyleDialog::QVCoreDeleteStyleDialog(QWidget* parent, const QList<QPair<QString, QString>>& userStyles)
    : QDialog(parent) {
  setUp();
  addPrompt(tr(" - Select Style to Delete - "));
  for (const QPair<QString, QString>& style : userStyles) {
    // A separator takes a row of its own, and the id paired with the empty name is ignored.
    if (style.first.isEmpty())
      fStyles->insertSeparator(fStyles->count());
    else
      fStyles->addItem(style.first, style.second);
  }
  finish();
}

// With a null list neither prompt nor entry is added, so the index never rises above 0 and Delete
// stays disabled.
QVCoreDeleteStyleDialog::QVCoreDeleteStyleDialog(QWidget* parent, const QList<QVNDPresetWrapper*>* presets,
                                                 const QString& kindLabel, bool leaveOutFactory)
    : QDialog(parent) {
  setUp();
  setTexts(kindLabel);
  // Without a listing the dialog can only be cancelled.
  if (presets) {
    addPrompt(tr(" - Select %1 to Delete - ").arg(kindLabel));
    for (QVNDPresetWrapper* preset : *presets) {
      // A preset left out takes its separator with it: a factory preset with a separator after it
      // leaves no line behind.
      if (!preset || (leaveOutFactory && preset->factory())) continue;
      fStyles->addItem(preset->name(), preset->uuid());
      if (preset->addSeparatorAfter()) fStyles->insertSeparator(fStyles->count());
    }
  }
  finish();
}

QVCoreDeleteStyleDialog::QVCoreDeleteStyleDialog(QWidget* parent, const std::map<QString, QString>& styles,
                                                 const QString& kindLabel)
    : QDialog(parent) {
  setUp();
  setTexts(kindLabel);
  addPrompt(tr(" - Select %1 to Delete - ").arg(kindLabel));
  // The map sorts by QString's operator<, which compares character codes, so "Zoo" comes before
  // "apple".
  for (const auto& [name, id] : styles) fStyles->addItem(name, id);
  finish();
}

QVCoreDeleteStyleDialog::~QVCoreDeleteStyleDialog() = default;

void QVCoreDeleteStyleDialog::setUp() {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
  setObjectName(QStringLiteral("QVCoreDeleteStyleDialog"));
  setWindowModality(Qt::ApplicationModal);
  resize(255, 138);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setWindowTitle(tr("Delete Style"));
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  // The layout holds the dialog at its size hint, so the user cannot resize it and it follows its
  // contents.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  fStyles = new QComboBox(this);
  fStyles->setObjectName(QStringLiteral("mStylesComboBox"));
  fStyles->setInsertPolicy(QComboBox::InsertAlphabetically);
  layout->addWidget(fStyles);
  auto* holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("widget"));
  auto* inner = new QVBoxLayout(holder);
  inner->setObjectName(QStringLiteral("verticalLayout_2"));
  inner->setSpacing(0);
  inner->setContentsMargins(0, 0, 0, 0);
  fLabel = new QLabel(tr("Are you sure you want to delete the selected style? This can not be undone."), holder);
  fLabel->setObjectName(QStringLiteral("mLabel"));
  fLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  fLabel->setWordWrap(true);
  fLabel->setMargin(3);
  fLabel->setIndent(0);
  inner->addWidget(fLabel);
  layout->addWidget(holder);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("mButtonBox"));
  // Kept because finish() renames this button and onIndexChanged() switches it; its accept role
  // stays, so it still triggers accepted().
  fDelete = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QVCoreDeleteStyleDialog::onAccepted);
  connect(buttons, &QDialogButtonBox::rejected, this, &QVCoreDeleteStyleDialog::onRejected);
}

// Replaces the "Style" wording from setUp(): "Preset" gives the title "Delete Preset". The
// constructor for user styles keeps the default texts.
void QVCoreDeleteStyleDialog::setTexts(const QString& kindLabel) {
  setWindowTitle(tr("Delete %1").arg(kindLabel));
  fLabel->setText(tr("Are you sure you want to delete the selected %1? This can not be undone.").arg(kindLabel));
}

void QVCoreDeleteStyleDialog::addPrompt(const QString& text) { fStyles->addItem(text, QString()); }

void QVCoreDeleteStyleDialog::finish() {
  // The prompt is never a choice.
  if (auto* model = qobject_cast<QStandardItemModel*>(fStyles->model()))
    if (QStandardItem* prompt = model->item(0)) {
      prompt->setSelectable(false);
      prompt->setCheckable(false);
      prompt->setEnabled(false);
    }
  fDelete->setText(tr("Delete"));
  fDelete->setEnabled(false);
  // Connected after the rows are in, so filling the list does not call the slot.
  connect(fStyles, &QComboBox::currentIndexChanged, this, &QVCoreDeleteStyleDialog::onIndexChanged);
}

// Index 0 is the prompt and -1 means no current row; both leave Delete disabled.
void QVCoreDeleteStyleDialog::onIndexChanged(int index) { fDelete->setEnabled(index > 0); }

void QVCoreDeleteStyleDialog::onAccepted() {
  // Stored before done(), which ends exec(), so the id is ready when the caller continues. A
  // cancelled dialog leaves it empty.
  fChosen = fStyles->currentData().toString();
  done(QDialog::Accepted);
}

void QVCoreDeleteStyleDialog::onRejected() { done(QDialog::Rejected); }
