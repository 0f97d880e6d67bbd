// The text watermark entry: its controls over the shared ones, and the font list with a family
// that is not installed kept as the entry names it.
#include "HMTextWatermarkPane.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "HMExportWatermarkEntry.h"
#include "ZarvoCheckBox.h"
#include "ZarvoColorButton.h"
#include "ZarvoComboBox.h"

namespace {
// The font row that stands for a family the machine does not have (its data: the name as typed).
constexpr int kTextPaneMissingRole = Qt::UserRole + 1;
}  // namespace

HMTextWatermarkPane::HMTextWatermarkPane(QWidget* parent)
    : HMWatermarkPaneBase(tr("Text Watermark"), parent),
      fText(new QLineEdit(this)),
      fFont(new ZarvoComboBox(this)),
      fBold(new ZarvoCheckBox(this)),
      fItalic(new ZarvoCheckBox(this)),
      fColor(new ZarvoColorButton(this)),
      fFill(new ZarvoCheckBox(this)),
      fFillColor(new ZarvoColorButton(this)),
      fAlignment(new ZarvoComboBox(this)) {
  fText->setObjectName(QStringLiteral("watermarkText"));
  fText->setMaxLength(kMaxText);
  fText->setPlaceholderText(tr("Your Text"));
  ownControls()->addWidget(fText);
  // The family is both label and data: showFamily finds rows by the data, and fontFamily returns
  // it.
  for (const QString& family : QFontDatabase::families()) fFont->addItem(family, family);
  auto* fontRow = new QHBoxLayout();
  fontRow->addWidget(new QLabel(tr("Font"), this));
  fontRow->addWidget(fFont, 1);
  fBold->setText(tr("Bold"));
  fItalic->setText(tr("Italic"));
  fontRow->addWidget(fBold);
  fontRow->addWidget(fItalic);
  ownControls()->addLayout(fontRow);
  auto* colours = new QHBoxLayout();
  colours->addWidget(new QLabel(tr("Color"), this));
  colours->addWidget(fColor);
  fFill->setText(tr("Background"));
  colours->addWidget(fFill);
  colours->addWidget(fFillColor);
  colours->addStretch(1);
  // The row order is the stored value: 0 left, 1 centre, 2 right. fillParams and getParams pass
  // the index straight through, so reordering these rows would change the meaning of saved
  // entries.
  fAlignment->addItem(tr("Left"));
  fAlignment->addItem(tr("Center"));
  fAlignment->addItem(tr("Right"));
  colours->addWidget(new QLabel(tr("Align"), this));
  colours->addWidget(fAlignment);
  ownControls()->addLayout(colours);

  // Unlike the signals connected below, textChanged also fires when fillParams calls setText, so
  // the filling flag has to hold back changed() here.
  connect(fText, &QLineEdit::textChanged, this, [this] {
    if (!filling()) changed();
  });
  connect(fFont, &QComboBox::activated, this, [this] { changed(); });
  connect(fAlignment, &QComboBox::activated, this, [this] { changed(); });
  for (ZarvoCheckBox* box : {fBold, fItalic, fFill})
    connect(box, &QCheckBox::clicked, this, [this] {
      // All three boxes share this handler; the state depends on the background box alone, so a
      // click on bold or italic leaves it as it was.
      fFillColor->setEnabled(fFill->isChecked());
      changed();
    });
  connect(fColor, &QToolButton::clicked, this, [this] { chooseColor(fColor); });
  connect(fFillColor, &QToolButton::clicked, this, [this] { chooseColor(fFillColor); });
}

HMTextWatermarkPane::~HMTextWatermarkPane() = default;

int HMTextWatermarkPane::type() const { return HMExportWatermarkEntry::kText; }

void HMTextWatermarkPane::chooseColor(ZarvoColorButton* button) {
  const QColor chosen = QColorDialog::getColor(button->color(), window(), tr("Choose a Color"));
  // A cancelled dialog returns an invalid colour. Neither that nor picking the same colour again
  // counts as a change.
  if (!chosen.isValid() || chosen == button->color()) return;
  button->setColor(chosen);
  changed();
}

void HMTextWatermarkPane::showFamily(const QString& family) {
  // A row for a missing family goes once another family is shown.
  for (int row = fFont->count() - 1; row >= 0; --row)
    if (fFont->itemData(row, kTextPaneMissingRole).isValid()) fFont->removeItem(row);
  // A name without a comma gives one part. With "Foo, Arial" and only Arial installed, "Foo" finds
  // no row and the trimmed "Arial" does. An empty family gives one empty part, which the check
  // below refuses, so it ends at the missing row.
  for (const QString& part : family.split(QLatin1Char(','))) {
    const int row = fFont->findData(part.trimmed());
    if (row >= 0 && !part.trimmed().isEmpty()) {
      fFont->setCurrentIndex(row);
      // A single installed name needs no typed copy: " Arial " selects the Arial row, and
      // fontFamily then returns "Arial" without the spaces.
      if (family.trimmed() == part.trimmed()) return;
      // A list: its first installed family shown, the list kept as typed.
      fFont->setItemData(row, family, kTextPaneMissingRole);
      return;
    }
  }
  // The ordinary data stays empty so that a search for a real family cannot land on this row; the
  // name as typed goes under the separate role.
  fFont->insertItem(0, tr("(missing) %1").arg(family.trimmed()), QString());
  fFont->setItemData(0, family, kTextPaneMissingRole);
  fFont->setCurrentIndex(0);
}

// The typed name wins over the row's own family, so getParams writes back a list or a missing
// family instead of the one shown.
QString HMTextWatermarkPane::fontFamily() const {
  const QVariant typed = fFont->currentData(kTextPaneMissingRole);
  return typed.isValid() ? typed.toString() : fFont->currentData().toString();
}

void HMTextWatermarkPane::fillParams(HMExportWatermarkEntry* entry) {
  if (!entry) return;
  HMWatermarkPaneBase::fillParams(entry);
  setFilling(true);
  // A longer text is cut here, and the next getParams writes the cut one: of 1200 characters the
  // entry keeps the first 1000.
  fText->setText(entry->text().left(kMaxText));
  showFamily(entry->fontFamily());
  fBold->setChecked(entry->bold());
  fItalic->setChecked(entry->italic());
  fColor->setColor(entry->textColor());
  fFill->setChecked(entry->fillEnabled());
  // Black stands in for a colour the entry does not have. It reaches the entry only if getParams
  // runs with the background ticked.
  fFillColor->setColor(entry->fillColor().isValid() ? entry->fillColor() : QColor(Qt::black));
  fFillColor->setEnabled(entry->fillEnabled());
  // A value outside the three rows is pulled to the nearest one: -1 shows left, 7 shows right.
  fAlignment->setCurrentIndex(std::clamp(entry->alignment(), 0, 2));
  setFilling(false);
}

void HMTextWatermarkPane::getParams(HMExportWatermarkEntry* entry) {
  if (!entry) return;
  HMWatermarkPaneBase::getParams(entry);
  entry->setText(fText->text());
  entry->setFontFamily(fontFamily());
  // Underline has no control in this pane, so its bit is carried over from the entry, while bold
  // and italic are rebuilt from their boxes. An underlined bold entry with bold unticked ends as
  // underline alone.
  int style = entry->style() & HMExportWatermarkEntry::kUnderline;
  if (fBold->isChecked()) style |= HMExportWatermarkEntry::kBold;
  if (fItalic->isChecked()) style |= HMExportWatermarkEntry::kItalic;
  entry->setStyle(style);
  entry->setTextColor(fColor->color());
  entry->setFillEnabled(fFill->isChecked());
  // With the background off, the entry's stored colour is left alone.
  if (fFill->isChecked()) entry->setFillColor(fFillColor->color());
  entry->setAlignment(fAlignment->currentIndex());
}
