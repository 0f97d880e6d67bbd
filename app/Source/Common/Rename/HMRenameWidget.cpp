// The naming template editor: the field, the Add Token menu inserting "{key}" at the cursor, the
// first number, the extension's case, and the example the naming engine makes of the context.
#include "HMRenameWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "HMRenameRules.h"

namespace {
// The longest template kept, as the file systems' longest name.
constexpr int kRenameWidgetMaxTemplate = 255;
}  // namespace

HMRenameWidget::HMRenameWidget(const std::string& styleCategory, QWidget* parent)
    : QWidget(parent), fStyleCategory(styleCategory), fTemplate(new QLineEdit(this)),
      fAddToken(new QToolButton(this)), fStart(new QSpinBox(this)), fUppercase(new QCheckBox(this)),
      fExampleLabel(new QLabel(this)) {
  fTemplate->setMaxLength(kRenameWidgetMaxTemplate);
  fTemplate->setObjectName(QStringLiteral("renameTemplate"));
  fAddToken->setText(tr("Add Token"));
  fAddToken->setPopupMode(QToolButton::InstantPopup);
  QMenu* tokens = HMRenameEngine::createFieldMenu(fAddToken, {});
  fAddToken->setMenu(tokens);
  // Each field's entry, wherever it lies in the submenus.
  for (QAction* action : fAddToken->findChildren<QAction*>()) {
    const QString key = HMRenameEngine::fieldFromAction(action);
    if (!key.isEmpty()) connect(action, &QAction::triggered, this, [this, key] { insertToken(key); });
  }
  fStart->setRange(0, 999999);
  fStart->setValue(1);
  fUppercase->setText(tr("Uppercase Extension"));
  fExampleLabel->setTextFormat(Qt::PlainText);
  QFont italic = fExampleLabel->font();
  italic.setItalic(true);
  fExampleLabel->setFont(italic);
  fExampleLabel->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout();
  row->addWidget(fTemplate, 1);
  row->addWidget(fAddToken);
  layout->addLayout(row);
  auto* numbers = new QHBoxLayout();
  numbers->addWidget(new QLabel(tr("Start Number"), this));
  numbers->addWidget(fStart);
  numbers->addStretch(1);
  numbers->addWidget(fUppercase);
  layout->addLayout(numbers);
  layout->addWidget(fExampleLabel);

  connect(fTemplate, &QLineEdit::textChanged, this, [this] {
    updateExample();
    emit paramsChanged();
  });
  connect(fStart, &QSpinBox::valueChanged, this, [this] {
    updateExample();
    emit paramsChanged();
  });
  connect(fUppercase, &QCheckBox::clicked, this, [this] {
    updateExample();
    emit paramsChanged();
  });
}

HMRenameWidget::~HMRenameWidget() = default;

void HMRenameWidget::showExtensionControls(bool show) {
  fShowExtension = show;
  fUppercase->setVisible(show);
}

void HMRenameWidget::setPathMode(bool on) {
  fPathMode = on;
  updateExample();
}

void HMRenameWidget::setPlaceholderText(const QString& text) { fTemplate->setPlaceholderText(text); }

QString HMRenameWidget::getRenameText() const { return fTemplate->text(); }

void HMRenameWidget::insertToken(const QString& key) {
  if (key.isEmpty()) return;
  // Typed as the user would: the field's change signal follows.
  fTemplate->insert(QLatin1Char('{') + key + QLatin1Char('}'));
  fTemplate->setFocus();
}

void HMRenameWidget::fillParams(HMRenameRules* rules) {
  if (!rules) return;
  {
    const QSignalBlocker a(fTemplate), b(fStart), c(fUppercase);
    fTemplate->setText(rules->rename());
    fStart->setValue(rules->sequenceStart());
    fUppercase->setChecked(rules->capitalizeExtension());
  }
  updateExample();
}

void HMRenameWidget::getParams(HMRenameRules* rules) {
  if (!rules) return;
  if (rules->rename() != fTemplate->text()) {
    rules->setRename(fTemplate->text());
    rules->setDirty(true);
  }
  if (rules->sequenceStart() != fStart->value()) {
    rules->setSequenceStart(fStart->value());
    rules->setDirty(true);
  }
  // Without its box the extension's case is kept as the rules hold it.
  if (fShowExtension && rules->capitalizeExtension() != fUppercase->isChecked()) {
    rules->setCapitalizeExtension(fUppercase->isChecked());
    rules->setDirty(true);
  }
}

void HMRenameWidget::setContext(const ExampleContext_t& context) { fContext = context; }

void HMRenameWidget::updateExample() {
  const QString pattern = fTemplate->text();
  HMRenameEngine engine;
  engine.mTotal = fContext.totalCount;
  engine.mSequence.store(fStart->value());
  QString shown;
  if (fPathMode) {
    QVQtPath levels;
    const int err = pattern.isEmpty() ? 0 : engine.processPath(pattern, levels, fContext.photo);
    QString below = err == 0 ? levels.path() : pattern;
    QString folder = fContext.folder.path();
    if (!folder.isEmpty() && !below.isEmpty()) folder = QDir(folder).filePath(below);
    else if (folder.isEmpty()) folder = below;
    shown = QDir::toNativeSeparators(folder);
  } else {
    QString name;
    if (pattern.isEmpty() || engine.process(pattern, name, fContext.photo) != 0) name = pattern;
    QString extension = fContext.extension;
    if (fUppercase->isChecked()) extension = extension.toUpper();
    shown = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
  }
  fExample = shown;
  fExampleLabel->setText(shown.isEmpty() ? QString() : tr("Example: %1").arg(shown));
}
