// The description column of the filter pickers.
#include "ZarvoFilterInfoPane.h"

#include <QLabel>
#include <QVBoxLayout>

// Stacks three wrapped labels for a filter's texts, which are replaced together and read straight
// back from the labels.
ZarvoFilterInfoPane::ZarvoFilterInfoPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("filterInfoPane"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  fInfo = new QLabel(this);
  fInfo->setObjectName(QStringLiteral("filterInfoText"));
  fDetails = new QLabel(this);
  fDetails->setObjectName(QStringLiteral("filterDetailsText"));
  fKeywords = new QLabel(this);
  fKeywords->setObjectName(QStringLiteral("filterKeywords"));
  for (QLabel* label : {fInfo, fDetails, fKeywords}) {
    label->setWordWrap(true);
    // Left to itself a label guesses whether its text is rich; plain text shows a "<b>" in a
    // description as typed.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
  }
  // Takes up the spare height, so short texts stay together at the top.
  layout->addStretch(1);
}

ZarvoFilterInfoPane::~ZarvoFilterInfoPane() = default;

// All three fonts derive from the given one: bold for the short text, unchanged for the details,
// italic for the keywords.
void ZarvoFilterInfoPane::initialize(const QFont& font) {
  QFont bold = font;
  bold.setBold(true);
  fInfo->setFont(bold);
  fDetails->setFont(font);
  QFont small = font;
  small.setItalic(true);
  fKeywords->setFont(small);
}

void ZarvoFilterInfoPane::setContent(const QString& classID, const QString& infoText, const QString& detailsText,
                                     const QStringList& keywords) {
  fClassID = classID;
  fInfo->setText(infoText);
  fDetails->setText(detailsText);
  // "Blur" and "Soft" give "Keywords: Blur, Soft"; an empty list clears the label, so no bare
  // heading is left.
  fKeywords->setText(keywords.isEmpty() ? QString() : tr("Keywords: %1").arg(keywords.join(QStringLiteral(", "))));
}

QString ZarvoFilterInfoPane::infoText() const { return fInfo->text(); }
QString ZarvoFilterInfoPane::detailsText() const { return fDetails->text(); }
QString ZarvoFilterInfoPane::keywordsText() const { return fKeywords->text(); }
