// The job list: a list widget whose rows carry their job's name and state in item data and
// show it through a small row widget of labels and a bar.
#include "ZarvoBackgroundProgressWidget.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

enum Role { kName = Qt::UserRole, kCancelable, kValue, kMinimum, kMaximum, kText };

// The widget of one row, one line high (the window's footer shows one line of the list): the
// job's name, its text and its bar side by side.
class Row : public QWidget {
 public:
  explicit Row(const QString& name) : fText(new QLabel(this)), fBar(new QProgressBar(this)) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(4, 2, 4, 2);
    auto* title = new QLabel(name, this);
    title->setObjectName("nameLabel");
    fText->setObjectName("textLabel");
    fBar->setObjectName("progressBar");
    fBar->setTextVisible(false);
    fBar->setFixedSize(40, 8);
    line->addWidget(title);
    line->addWidget(fText, 1);
    line->addWidget(fBar);
  }
  void show(const QListWidgetItem* item) {
    fText->setText(item->data(kText).toString());
    // A narrow footer cuts the line: the whole of it on hover.
    setToolTip(item->data(kName).toString() + QLatin1Char(' ') + fText->text());
    fBar->setRange(item->data(kMinimum).toInt(), item->data(kMaximum).toInt());
    fBar->setValue(item->data(kValue).toInt());
  }

 private:
  QLabel* fText;
  QProgressBar* fBar;
};

}  // namespace

ZarvoBackgroundProgressWidget::ZarvoBackgroundProgressWidget(QWidget* parent)
    : QWidget(parent), fList(new QListWidget(this)), fCancel(new QPushButton(tr("Cancel"), this)) {
  fList->setObjectName("progressList");
  fCancel->setObjectName("cancelButton");
  fList->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list sits in the window's footer: it takes the footer's colours, not a white box.
  fList->setFrameShape(QFrame::NoFrame);
  fList->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(fList);
  column->addWidget(fCancel, 0, Qt::AlignRight);
  connect(fList, &QListWidget::currentItemChanged, this, [this] { updateCancel(); });
  connect(fCancel, &QPushButton::clicked, this, [this] {
    if (!getCurrentProgressItem().isEmpty()) emit progressCanceled();
  });
  updateCancel();
}

QListWidgetItem* ZarvoBackgroundProgressWidget::itemNamed(const QString& name) const {
  for (int i = 0; i < fList->count(); ++i)
    if (fList->item(i)->data(kName).toString() == name) return fList->item(i);
  return nullptr;
}

void ZarvoBackgroundProgressWidget::addProgressItem(const QString& name, bool cancelable, int value, int minimum,
                                                    int maximum) {
  auto* item = new QListWidgetItem(fList);
  item->setData(kName, name);
  item->setData(kCancelable, cancelable);
  item->setData(kValue, value);
  item->setData(kMinimum, minimum);
  item->setData(kMaximum, maximum);
  auto* row = new Row(name);
  row->show(item);
  item->setSizeHint(row->sizeHint());
  fList->setItemWidget(item, row);
  updateCancel();
}

void ZarvoBackgroundProgressWidget::removeProgressItem(const QString& name) {
  delete itemNamed(name);
  updateCancel();
}

void ZarvoBackgroundProgressWidget::updateProgressItem(const QString& name, int value, const QString& text, int minimum,
                                                       int maximum) {
  QListWidgetItem* item = itemNamed(name);
  if (!item) return;
  item->setData(kValue, value);
  item->setData(kText, text);
  item->setData(kMinimum, minimum);
  item->setData(kMaximum, maximum);
  if (auto* row = static_cast<Row*>(fList->itemWidget(item))) row->show(item);
}

QString ZarvoBackgroundProgressWidget::getCurrentProgressItem() const {
  const QListWidgetItem* item = fList->currentItem();
  return item ? item->data(kName).toString() : QString();
}

void ZarvoBackgroundProgressWidget::setCurrentProgressItem(const QString& name) {
  fList->setCurrentItem(itemNamed(name));
}

QStringList ZarvoBackgroundProgressWidget::progressItemNames() const {
  QStringList names;
  for (int i = 0; i < fList->count(); ++i) names << fList->item(i)->data(kName).toString();
  return names;
}

ZarvoBackgroundProgressWidget::ProgressItem ZarvoBackgroundProgressWidget::progressItem(const QString& name) const {
  ProgressItem out;
  const QListWidgetItem* item = itemNamed(name);
  if (!item) return out;
  out.found = true;
  out.cancelable = item->data(kCancelable).toBool();
  out.value = item->data(kValue).toInt();
  out.minimum = item->data(kMinimum).toInt();
  out.maximum = item->data(kMaximum).toInt();
  out.text = item->data(kText).toString();
  return out;
}

void ZarvoBackgroundProgressWidget::updateCancel() {
  const QListWidgetItem* item = fList->currentItem();
  fCancel->setEnabled(item && item->data(kCancelable).toBool());
  // Without a running job the footer shows nothing of the list.
  const bool running = fList->count() > 0;
  fList->setVisible(running);
  fCancel->setVisible(running);
}
