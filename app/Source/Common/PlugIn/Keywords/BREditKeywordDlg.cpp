// The edit-keyword dialog.
#include "BREditKeywordDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ZarvoMessageBox.h"

// Lays out a caption, one text field and two buttons, and runs them as a modal question through
// editKeyword(). That method splits the keyword, offers only its last level for editing and joins
// the parents on again afterwards. OK passes through onOkay(), which keeps the dialog open while
// the field is blank. The caption's first text is replaced before each showing.
BREditKeywordDlg::BREditKeywordDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      fCaption(new QLabel(QStringLiteral("text here"), this)),
      fKeyword(new QLineEdit(this)),
      fButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  setObjectName(QStringLiteral("BREditKeywordDlg"));
  setWindowTitle(tr("Edit Keyword"));
  setFixedSize(470, 160);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setContentsMargins(12, 6, 12, 3);
  fCaption->setObjectName(QStringLiteral("mEditCaption"));
  fCaption->setWordWrap(true);
  layout->addWidget(fCaption);
  auto* fieldRow = new QWidget(this);
  fieldRow->setObjectName(QStringLiteral("widget_2"));
  auto* fieldLayout = new QHBoxLayout(fieldRow);
  fieldLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
  fKeyword->setObjectName(QStringLiteral("mKeyword"));
  fKeyword->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  fieldLayout->addWidget(fKeyword);
  layout->addWidget(fieldRow);
  auto* buttonRow = new QWidget(this);
  buttonRow->setObjectName(QStringLiteral("widget"));
  auto* buttonLayout = new QHBoxLayout(buttonRow);
  buttonLayout->setObjectName(QStringLiteral("horizontalLayout"));
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  buttonLayout->addStretch();
  fButtons->setObjectName(QStringLiteral("mButtonBox"));
  buttonLayout->addWidget(fButtons);
  layout->addWidget(buttonRow);
  // Goes to onOkay() rather than accept(), or a blank name would close the dialog as accepted.
  connect(fButtons, &QDialogButtonBox::accepted, this, &BREditKeywordDlg::onOkay);
  connect(fButtons, &QDialogButtonBox::rejected, this, &BREditKeywordDlg::reject);
}

BREditKeywordDlg::~BREditKeywordDlg() = default;

// Trimming serves the test alone; blanks around a real name stay in the field and in the result.
void BREditKeywordDlg::onOkay() {
  if (fKeyword->text().trimmed().isEmpty()) {
    ZarvoMessageBox::warning(this, tr("Keyword Error"), tr("Please enter a non-empty keyword."));
    return;
  }
  accept();
}

bool BREditKeywordDlg::editKeyword(QString& keyword) {
  // This already changes the caller's string, so "A|B|" comes back as "A|B" even when the answer
  // is false.
  if (keyword.endsWith(QLatin1Char('|'))) keyword.chop(1);
  // For "Animals|Birds" the bar is at 7: the leaf is "Birds" and the parents are "Animals|", bar
  // included, so the two join again without a separator. Without a bar the whole keyword is the
  // leaf and the parents are empty.
  const qsizetype bar = keyword.lastIndexOf(QLatin1Char('|'));
  const QString leaf = bar < 0 ? keyword : keyword.mid(bar + 1);
  const QString parents = bar < 0 ? QString() : keyword.left(bar + 1);
  fCaption->setText(tr("Are you sure you want to edit the keyword \"%1\" on all photos?").arg(leaf));
  fKeyword->setText(leaf);
  // Must follow setText(), which clears any selection.
  fKeyword->selectAll();
  fKeyword->setFocus();
  if (exec() != QDialog::Accepted) return false;
  const QString edited = parents + fKeyword->text();
  // An unchanged name counts as no edit, so the caller has nothing to run or undo.
  if (edited == keyword) return false;
  keyword = edited;
  return true;
}
