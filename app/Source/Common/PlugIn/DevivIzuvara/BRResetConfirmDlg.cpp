// The reset confirmation box and its estimate.
#include "BRResetConfirmDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "QVDevivIzuvara.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"

// Asks for a typed word before a reset and reports which of three ways the user chose; the reset
// itself is not started here. The constructor builds the widgets and, for the time shown in the
// text, searches the catalogue right away, so that search is over before the dialog appears. The
// buttons leave their choice in fDecision (1 reset, 2 back, 0 cancel) and close the dialog, and
// run copies it out once exec returns. The reset button gets that far only when verify accepts the
// typed word.
BRResetConfirmDlg::BRResetConfirmDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BRResetConfirmDlg"));
  const QString service = QString::fromUtf8(QVDevivIzuvara::kMarketingName);
  fWord = tr("Reset");
  setWindowTitle(QStringLiteral("%1 %2").arg(fWord, service));
  resize(500, 300);
  setMinimumHeight(300);
  setMaximumSize(500, 380);
  auto* layout = new QVBoxLayout(this);
  text = new QLabel(this);
  text->setObjectName(QStringLiteral("text"));
  text->setWordWrap(true);
  text->setMaximumWidth(400);
  text->setTextFormat(Qt::RichText);
  // The label renders rich text, so each inserted piece is escaped and only the tags of this
  // template act as markup. The estimate's text has %2 as its lone placeholder, which works
  // because arg fills the lowest number present.
  text->setText(QStringLiteral("<p><span style=\"font-weight:700;\">%1</span><br/></p><p>%2</p><p>%3</p>")
                    .arg(tr("Are you sure you want to Reset %1?").arg(service).toHtmlEscaped(),
                         tr("Reset blocks using Lumora until it is completed and cannot be cancelled or undone. Based "
                            "on the number of photos you have published, reset will take at least %2 to complete.")
                             .arg(resetEstimate(publishedCount()))
                             .toHtmlEscaped(),
                         tr("You must type \"%1\" in the field below to confirm.").arg(fWord).toHtmlEscaped()));
  layout->addWidget(text);
  auto* row = new QHBoxLayout();
  confirmEdit = new QLineEdit(this);
  confirmEdit->setObjectName(QStringLiteral("confirmEdit"));
  confirmEdit->setPlaceholderText(fWord);
  confirmEdit->setMinimumWidth(100);
  confirmEdit->setMaximumWidth(240);
  resetBtn = new QPushButton(QStringLiteral("%1 %2").arg(fWord, service), this);
  resetBtn->setObjectName(QStringLiteral("resetBtn"));
  row->addWidget(confirmEdit);
  row->addWidget(resetBtn);
  row->addStretch(1);
  layout->addLayout(row);
  layout->addStretch(1);
  auto* bottom = new QHBoxLayout();
  backBtn = new QPushButton(tr("Back"), this);
  backBtn->setObjectName(QStringLiteral("backBtn"));
  cancelBtn = new QPushButton(tr("Cancel"), this);
  cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
  // Push buttons in a dialog are auto-default otherwise, and Enter in the edit field could then
  // click one of them.
  for (QPushButton* button : {resetBtn, backBtn, cancelBtn}) button->setAutoDefault(false);
  bottom->addWidget(backBtn);
  bottom->addStretch(1);
  bottom->addWidget(cancelBtn);
  layout->addLayout(bottom);
  connect(resetBtn, &QPushButton::clicked, this, [this] {
    // A wrong word leaves the dialog open for another try, with fDecision untouched.
    if (!verify()) return;
    fDecision = 1;
    accept();
  });
  connect(backBtn, &QPushButton::clicked, this, [this] {
    // Back closes through accept just as the reset does, so exec's result cannot separate them;
    // fDecision can.
    fDecision = 2;
    accept();
  });
  connect(cancelBtn, &QPushButton::clicked, this, [this] {
    fDecision = 0;
    reject();
  });
}

bool BRResetConfirmDlg::run(Result& result, QWidget* parent) {
  BRResetConfirmDlg dialog(parent);
  dialog.exec();
  result.decision = dialog.fDecision;
  // True for Back as well as for the reset, so the caller has to read result.decision before
  // acting.
  return result.decision != 0;
}

bool BRResetConfirmDlg::verify() {
  const QString typed = confirmEdit->text().toLower();
  // The English word is accepted beside the translated one, whatever the letter case. Spaces are
  // not trimmed, so the word must stand alone.
  if (typed == QLatin1String("reset") || typed == fWord.toLower()) return true;
  ZarvoMessageBox::warning(this, tr("Reset %1").arg(QString::fromUtf8(QVDevivIzuvara::kMarketingName)),
                           tr("Please enter the word \"%1\" to confirm the reset.").arg(fWord));
  return false;
}

QString BRResetConfirmDlg::resetEstimate(qint64 publishedItems) {
  // Three requests of 20 ms per item, with 40 % over them for the service's own work, and
  // twelve minutes that every reset takes.
  const float a = float(3.0 * double(publishedItems) * 0.02);
  // Multiplying by 0.4 / 0.6 makes the added work 40 % of the sum, which is two thirds of the
  // request time. For 100000 items a is 6000 s, and 4000 s and the fixed 720 s bring the total to
  // 10720 s, shown as 02:58:40. No items give 00:12:00.
  const float total = float(double(a) * 0.4 / 0.6 + double(a + 720.0f));
  const qint64 whole = qint64(total);
  const qint64 hours = whole / 3600;
  const qint64 minutes = qint64(total - float(hours * 3600)) / 60;
  const qint64 seconds = whole % 60;
  // Two is the least width, so a count of hours above 99 is written in full.
  return QStringLiteral("%1:%2:%3")
      .arg(hours, 2, 10, QLatin1Char('0'))
      .arg(minutes, 2, 10, QLatin1Char('0'))
      .arg(seconds, 2, 10, QLatin1Char('0'));
}

qint64 BRResetConfirmDlg::publishedCount() {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 0;
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->leftParams().setSync(4, kSearchOpIs);
  QVExploreResultView* view = nullptr;
  const int found = catalogue->searchAdvancedSync(node.get(), nullptr, &view);
  if (found != 0 && found != 1007) QV_LOG_EVENT(found);
  // A failed search counts as no published items, so the dialog still opens and shows the
  // twelve-minute minimum.
  if (found != 0 || !view) return 0;
  // The count is taken before Release, after which the view must not be used.
  const qint64 count = view->count();
  view->Release();
  return count;
}
