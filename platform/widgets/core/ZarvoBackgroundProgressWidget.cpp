// The job list: a list widget whose rows carry their job's name and state in item data and
// show it through a small row widget of labels and a bar.
#include "ZarvoBackgroundProgressWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

enum Role { kName = Qt::UserRole, kCancelable, kValue, kMinimum, kMaximum, kText };

// The job's name, cut at its end (with an ellipsis) when the row is short of room: the text after
// it, which tells the time left, keeps its whole width.
class ElidedName : public QLabel {
 public:
  ElidedName(const QString& name, QWidget* parent) : QLabel(name, parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  QSize minimumSizeHint() const override {
    return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026")), QLabel::minimumSizeHint().height()};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect box = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(box, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
  }
};

// The widget of one row, one line high (the window's footer shows one line of the list): the
// job's name, its text and its bar side by side. The text is never cut; the name gives way.
class Row : public QWidget {
 public:
  explicit Row(const QString& name) : fText(new QLabel(this)), fBar(new QProgressBar(this)) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(4, 2, 4, 2);
    auto* title = new ElidedName(name, this);
    title->setObjectName("nameLabel");
    fText->setObjectName("textLabel");
    fText->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    fBar->setObjectName("progressBar");
    fBar->setTextVisible(false);
    fBar->setFixedSize(40, 8);
    line->addWidget(title, 1);
    line->addWidget(fText);
    line->addWidget(fBar);
  }
  void show(const QListWidgetItem* item) {
    fText->setText(item->data(kText).toString());
    // The whole line on hover, the name too when it is cut.
    setToolTip(item->data(kName).toString() + QLatin1Char(' ') + fText->text());
    fBar->setRange(item->data(kMinimum).toInt(), item->data(kMaximum).toInt());
    fBar->setValue(item->data(kValue).toInt());
  }

 private:
  QLabel* fText;
  QProgressBar* fBar;
};

// The list in the footer: as wide as its widest row asks, and no narrower than the least of it,
// so the footer around gives the row its room before cutting the text.
class JobList : public QListWidget {
 public:
  explicit JobList(QWidget* parent) : QListWidget(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows are laid out again as the footer gives the list another width.
    setResizeMode(QListView::Adjust);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  QSize sizeHint() const override { return Widest(false); }
  QSize minimumSizeHint() const override { return Widest(true); }

 protected:
  // Each row as wide as the list shows, so its layout gives the name, not the text, less room.
  void updateGeometries() override {
    QListWidget::updateGeometries();
    FitRows();
  }
  void resizeEvent(QResizeEvent* event) override {
    QListWidget::resizeEvent(event);
    FitRows();
  }

 private:
  void FitRows() {
    for (int i = 0; i < count(); ++i) {
      QWidget* row = itemWidget(item(i));
      if (!row) continue;
      const QRect box = visualItemRect(item(i));
      row->setGeometry(QRect(box.x(), box.y(), viewport()->width(), box.height()));
    }
  }
  QSize Widest(bool least) const {
    int width = 0;
    int height = 0;
    for (int i = 0; i < count(); ++i) {
      const QWidget* row = itemWidget(item(i));
      if (!row) continue;
      const QSize hint = least ? row->minimumSizeHint() : row->sizeHint();
      width = std::max(width, hint.width());
      height = std::max(height, hint.height());
    }
    const int frame = 2 * frameWidth();
    return {width + frame + (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0), height + frame};
  }
};

}  // namespace

ZarvoBackgroundProgressWidget::ZarvoBackgroundProgressWidget(QWidget* parent)
    : QWidget(parent), fList(new JobList(this)), fCancel(new QPushButton(tr("Cancel"), this)) {
  fList->setObjectName("progressList");
  fCancel->setObjectName("cancelButton");
  fList->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list sits in the window's footer: it takes the footer's colours, not a white box.
  fList->setFrameShape(QFrame::NoFrame);
  fList->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
  // One line, as the footer is: Cancel beside the list, not under it where the footer would cut it.
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(fList, 1);
  line->addWidget(fCancel, 0, Qt::AlignVCenter);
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
  item->setSizeHint(QSize(row->minimumSizeHint().width(), row->sizeHint().height()));
  fList->setItemWidget(item, row);
  fList->updateGeometry();
  updateCancel();
}

void ZarvoBackgroundProgressWidget::removeProgressItem(const QString& name) {
  delete itemNamed(name);
  fList->updateGeometry();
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
  if (auto* row = static_cast<Row*>(fList->itemWidget(item))) {
    row->show(item);
    // A longer text (the time left added) asks the footer for more room.
    item->setSizeHint(QSize(row->minimumSizeHint().width(), row->sizeHint().height()));
    fList->updateGeometry();
  }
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
