// The style preview beside the filters browser.
#include "ZarvoFilterStylePreview.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Shows a filter's texts and a grid with one cell per style in a floating window. Each showing
// rebuilds the cells empty, and the pictures are then filled in one by one by index. Closing drops
// the cells, so a picture that arrives afterwards finds no cell and is ignored.
constexpr int kCellWidth = 96;
constexpr int kCellHeight = 64;
constexpr int kColumns = 4;
}  // namespace

// The tool tip flag makes this a window of its own despite its parent, so it is placed in screen
// coordinates.
ZarvoFilterStylePreview::ZarvoFilterStylePreview(QWidget* parent, int minimumHeight) : QWidget(parent, Qt::ToolTip) {
  setObjectName(QStringLiteral("filterStylePreview"));
  setMinimumHeight(std::max(0, minimumHeight));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->setSpacing(6);
  fName = new QLabel(this);
  QFont bold = fName->font();
  bold.setBold(true);
  fName->setFont(bold);
  fInfo = new QLabel(this);
  fDetails = new QLabel(this);
  fKeywords = new QLabel(this);
  fNote = new QLabel(tr("Previews show the photo unchanged: this effect is not rendered yet."), this);
  for (QLabel* label : {fInfo, fDetails, fKeywords, fNote}) label->setWordWrap(true);
  fGridHolder = new QWidget(this);
  fGrid = new QGridLayout(fGridHolder);
  fGrid->setContentsMargins(0, 0, 0, 0);
  fGrid->setSpacing(4);
  layout->addWidget(fName);
  layout->addWidget(fInfo);
  layout->addWidget(fGridHolder);
  layout->addWidget(fNote);
  layout->addWidget(fDetails);
  layout->addWidget(fKeywords);
  fNote->hide();
  // Four cells of 96 + 4 plus the side margins of 12 each: 424 pixels.
  setFixedWidth(kColumns * (kCellWidth + 4) + 24);
}

ZarvoFilterStylePreview::~ZarvoFilterStylePreview() = default;

void ZarvoFilterStylePreview::showAndPosition(const Options& options) {
  fOptions = options;
  fName->setText(options.name);
  fInfo->setText(options.infoText);
  fDetails->setText(options.detailsText);
  fKeywords->setText(options.keywords.isEmpty() ? QString() : options.keywords.join(QStringLiteral(", ")));
  qDeleteAll(fCells);
  // The labels are gone at this point, so their pointers must go too before new cells are added.
  fCells.clear();
  fPictures.clear();
  for (int i = 0; i < options.styleNames.size(); ++i) {
    auto* cell = new QLabel(fGridHolder);
    cell->setFixedSize(kCellWidth, kCellHeight);
    cell->setAlignment(Qt::AlignCenter);
    cell->setToolTip(options.styleNames[i]);
    cell->setStyleSheet(QStringLiteral("background: #303030;"));
    // Fills row by row: style 5 goes to row 1, column 1.
    fGrid->addWidget(cell, i / kColumns, i % kColumns);
    fCells << cell;
    // An empty picture for each cell keeps both lists equally long, so one index check serves
    // both.
    fPictures << QImage();
  }
  // The size has to be settled first, as the placement below uses width() and height().
  adjustSize();
  QPoint at = options.anchor;
  // An anchor on no screen is used as it is.
  if (QScreen* screen = QGuiApplication::screenAt(at)) {
    const QRect area = screen->availableGeometry();
    at.setX(std::min(at.x(), area.right() - width()));
    // The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // doesn't allow; a window taller than the screen starts at its top.
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
  }
  move(at);
  ++fShownCount;
  show();
  raise();
}

void ZarvoFilterStylePreview::setStylePicture(int index, const QImage& picture) {
  if (index < 0 || index >= fCells.size()) return;
  fPictures[index] = picture;
  // The picture is kept at full size and only the shown copy is fitted: 300 x 200 becomes 96 x 64,
  // and a square one 64 x 64.
  fCells[index]->setPixmap(
      QPixmap::fromImage(picture.scaled(kCellWidth, kCellHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void ZarvoFilterStylePreview::setUnrenderedNote(bool shown) { fNote->setVisible(shown); }

void ZarvoFilterStylePreview::closeAndReset() {
  hide();
  fOptions = Options{};
  qDeleteAll(fCells);
  fCells.clear();
  fPictures.clear();
  fNote->hide();
  // Sent last, so a receiver finds the window already hidden and emptied.
  emit closed();
}
