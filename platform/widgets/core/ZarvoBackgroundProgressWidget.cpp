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
#include <QStringList>

#include <algorithm>

namespace {

enum Role { kName = Qt::UserRole, kCancelable, kValue, kMinimum, kMaximum, kText };

// The row's bar beside the text, and its height when the row is the bar alone.
constexpr int kBarWidth = 40;
constexpr int kBarHeight = 8;
constexpr int kCompactBarHeight = 16;

// The least a row takes in its compact form: the bar alone, telling the steps done of all
// ("3/12"; the row's tooltip has the whole line).
int CompactWidth(const QWidget* widget) {
  return widget->fontMetrics().horizontalAdvance(QStringLiteral("888/888")) + 16;
}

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

// The job's text: one line where there is room, two where the footer is narrow (it is two lines
// high); narrower still, its last line that fits ends in an ellipsis (the row's tooltip has it all).
class JobText : public QLabel {
 public:
  explicit JobText(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  QSize sizeHint() const override {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2,
            fontMetrics().height() + m.top() + m.bottom()};
  }
  // The least width two lines take.
  QSize minimumSizeHint() const override {
    const int lines = 2 * fontMetrics().height() + contentsMargins().top() + contentsMargins().bottom();
    int low = 1;
    int high = sizeHint().width();
    while (low < high) {
      const int middle = (low + high) / 2;
      if (heightForWidth(middle) <= lines)
        high = middle;
      else
        low = middle + 1;
    }
    return {high, fontMetrics().height()};
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const QRect box = contentsRect();
    if (width() >= sizeHint().width() || box.width() <= 0) {
      QLabel::paintEvent(event);
      return;
    }
    // Word by word on the lines the row's height holds; a word wider than the line, and the last
    // line, end in an ellipsis where they are cut.
    const QFontMetrics metrics = fontMetrics();
    const int lines = std::max(1, box.height() / metrics.height());
    const int top = box.top() + (box.height() - lines * metrics.height()) / 2;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    QStringList words = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int line = 0; line < lines && !words.isEmpty(); ++line) {
      QString shown = words.takeFirst();
      while (!words.isEmpty() && metrics.horizontalAdvance(shown + QLatin1Char(' ') + words.first()) <= box.width())
        shown += QLatin1Char(' ') + words.takeFirst();
      if (line == lines - 1 && !words.isEmpty()) shown += QLatin1Char(' ') + words.join(QLatin1Char(' '));
      const QRect place(box.left(), top + line * metrics.height(), box.width(), metrics.height());
      painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(shown, Qt::ElideRight, box.width()));
    }
  }
};

// The widget of one row (the window's footer shows one row of the list, two lines high): the job's
// name, its text and its bar side by side. The text is never cut; the name gives way. Too narrow
// for a few words of the text beside the name's ellipsis, the row is its bar alone, with the steps
// done written in it.
class Row : public QWidget {
 public:
  explicit Row(const QString& name) : fText(new JobText(this)), fBar(new QProgressBar(this)) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(4, 2, 4, 2);
    auto* title = new ElidedName(name, this);
    title->setObjectName("nameLabel");
    fText->setObjectName("textLabel");
    fBar->setObjectName("progressBar");
    fBar->setTextVisible(false);
    fBar->setFormat(QStringLiteral("%v/%m"));
    fBar->setFixedSize(kBarWidth, kBarHeight);
    line->addWidget(title, 1);
    line->addWidget(fText);
    line->addWidget(fBar);
    fTitle = title;
  }
  // What the row asks for: the whole name, the text on one line and the bar, whichever of them
  // the row's width shows (a hint that followed them would lay the footer out again and again).
  QSize sizeHint() const override {
    const QMargins m = layout()->contentsMargins();
    const int gap = std::max(0, layout()->spacing());
    return {m.left() + m.right() + fTitle->sizeHint().width() + gap + fText->sizeHint().width() + gap + kBarWidth,
            m.top() + m.bottom() + std::max(fTitle->sizeHint().height(), fText->sizeHint().height())};
  }
  // The least: the name's ellipsis and the text on two lines (the bar gives way too).
  QSize minimumSizeHint() const override {
    return {Fixed() + fTitle->minimumSizeHint().width() + fText->minimumSizeHint().width(),
            QWidget::minimumSizeHint().height()};
  }
  void show(const QListWidgetItem* item) {
    fText->setText(item->data(kText).toString());
    KeepTextOnOneLine();
    // The whole line on hover, the name too when it is cut.
    setToolTip(item->data(kName).toString() + QLatin1Char(' ') + fText->text());
    fBar->setRange(item->data(kMinimum).toInt(), item->data(kMaximum).toInt());
    fBar->setValue(item->data(kValue).toInt());
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    KeepTextOnOneLine();
  }

 private:
  // The margins and gaps about the name and the text.
  int Fixed() const {
    const QMargins m = layout()->contentsMargins();
    return m.left() + m.right() + std::max(0, layout()->spacing());
  }
  // Where the row has room for the text on one line the name gives way first; else the text takes
  // two lines and both share what is left; narrower still, the bar gives way (the text tells the
  // progress too).
  void KeepTextOnOneLine() {
    const int bar = kBarWidth + std::max(0, layout()->spacing());
    const int title = fTitle->minimumSizeHint().width();
    // Compact where the text would get fewer than about eight letters a line.
    const bool compact = width() < Fixed() + title + 8 * fText->fontMetrics().averageCharWidth();
    SetCompact(compact);
    if (compact) return;
    const bool oneLine = width() >= Fixed() + title + fText->sizeHint().width() + bar;
    const int least = oneLine ? fText->sizeHint().width() : 0;
    if (fText->minimumWidth() != least) fText->setMinimumWidth(least);
    const bool withBar = width() >= Fixed() + title + fText->minimumSizeHint().width() + bar;
    if (fBar->isHidden() == withBar) fBar->setVisible(withBar);
  }
  // The bar alone, as wide as the row, with its text; or the small bar beside the name and text.
  void SetCompact(bool compact) {
    if (fBar->isTextVisible() == compact) return;
    fTitle->setVisible(!compact);
    fText->setVisible(!compact);
    fBar->setTextVisible(compact);
    if (compact) {
      fText->setMinimumWidth(0);
      fBar->setMinimumSize(0, kCompactBarHeight);
      fBar->setMaximumSize(QWIDGETSIZE_MAX, kCompactBarHeight);
      fBar->setVisible(true);
    } else {
      fBar->setFixedSize(kBarWidth, kBarHeight);
    }
  }

  QLabel* fTitle = nullptr;
  QLabel* fText;
  QProgressBar* fBar;
};

// A row's place in the list: its least width, and two lines of text high.
QSize RowSize(const QWidget* row) { return {row->minimumSizeHint().width(), 2 * row->fontMetrics().height() + 4}; }

// The list in the footer: it asks for its widest row's width, so the footer around gives the row
// its room where there is any.
class JobList : public QListWidget {
 public:
  explicit JobList(QWidget* parent) : QListWidget(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows are laid out again as the footer gives the list another width.
    setResizeMode(QListView::Adjust);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  QSize sizeHint() const override { return Widest(false); }
  // Least: none of its own, so the footer's other controls and the sort and filter controls
  // beside it keep theirs; given less than a row asks, the name gives way first, then the text
  // takes two lines.
  QSize minimumSizeHint() const override { return {0, Widest(true).height()}; }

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

QSize ZarvoBackgroundProgressWidget::sizeHint() const {
  // Cancel counted whether shown or not: the hint does not follow what the width hides.
  const QSize list = fList->sizeHint();
  const QSize cancel = fCancel->sizeHint();
  return {list.width() + std::max(0, layout()->spacing()) + cancel.width(), std::max(list.height(), cancel.height())};
}

QSize ZarvoBackgroundProgressWidget::minimumSizeHint() const {
  // While a job runs, the row's compact form (its bar alone); else none. The bottom bar's other
  // controls keep their least widths: Cancel gives way, then the row's name and text.
  return {fList->count() > 0 ? CompactWidth(this) : 0, QWidget::minimumSizeHint().height()};
}

void ZarvoBackgroundProgressWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateCancel();
}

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
  item->setSizeHint(RowSize(row));
  fList->setItemWidget(item, row);
  fList->updateGeometry();
  updateGeometry();
  updateCancel();
}

void ZarvoBackgroundProgressWidget::removeProgressItem(const QString& name) {
  delete itemNamed(name);
  fList->updateGeometry();
  updateGeometry();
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
    item->setSizeHint(RowSize(row));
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
  // Cancel whole or not at all: shown while the width holds it beside the row's compact form.
  const int cancel = fCancel->sizeHint().width();
  const bool withCancel = running && width() >= cancel + std::max(0, layout()->spacing()) + CompactWidth(this);
  if (fCancel->isVisibleTo(this) != withCancel) fCancel->setVisible(withCancel);
  // The row while it has room for its compact form; less would show a cut bar and text.
  const int room = width() - (withCancel ? cancel + std::max(0, layout()->spacing()) : 0);
  const bool withList = running && room >= CompactWidth(this);
  if (fList->isVisibleTo(this) != withList) fList->setVisible(withList);
}
