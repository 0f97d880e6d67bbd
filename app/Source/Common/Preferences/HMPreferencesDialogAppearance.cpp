// The preferences dialog's look-and-feel choices: accent colour buttons, preview background,
// scrolling controls and font size lists.
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

#include "HMChooser.h"
#include "HMHostConfig.h"
#include "HMPreferencesDialog.h"
#include "HMSettings.h"
#include "QVProductNames.h"
#include "QVTheme.h"
#include "ui_HMPreferencesDialog.h"

namespace {

// Pairs a translation key with a theme role. The name stays a plain literal here because a static
// table is built before a translator can be relied on; initializeAccentColorList() runs it through
// QObject::tr().
struct PreferencesAccentChoice {
  const char* name;
  QVTheme::ColorRole role;
};
// Order matters: an entry's index becomes its button id and its grid cell. With eight buttons to a
// row, Light Orange (index 8) lands directly beneath Orange (index 0), and so on for each pair.
const PreferencesAccentChoice kPreferencesAccentChoices[] = {
    {QT_TRANSLATE_NOOP("QObject", "Orange"), QVTheme::ACCENT_ORANGE_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Blue"), QVTheme::ACCENT_BLUE_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Red"), QVTheme::ACCENT_RED_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Green"), QVTheme::ACCENT_GREEN_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Yellow"), QVTheme::ACCENT_YELLOW_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Pink"), QVTheme::ACCENT_PINK_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Lavender"), QVTheme::ACCENT_LAVENDER_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Silver"), QVTheme::ACCENT_SILVER_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Light Orange"), QVTheme::ACCENT_LIGHT_ORANGE_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Light Blue"), QVTheme::ACCENT_LIGHT_BLUE_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Light Red"), QVTheme::ACCENT_LIGHT_RED_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Light Green"), QVTheme::ACCENT_LIGHT_GREEN_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Light Yellow"), QVTheme::ACCENT_LIGHT_YELLOW_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Light Pink"), QVTheme::ACCENT_LIGHT_PINK_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Light Lavender"), QVTheme::ACCENT_LIGHT_LAVENDER_COLOR},
    {QT_TRANSLATE_NOOP("QObject", "Light Silver"), QVTheme::ACCENT_LIGHT_SILVER_COLOR},
};
// Kept out of the table because it has no theme role; its colour comes from the settings.
const char* const kPreferencesCustomAccentName = QT_TRANSLATE_NOOP("QObject", "Custom");

bool browseOnlyProduct() { return HMHostConfig::sharedInstance()->isProduct(kQVProductBrowse); }

}  // namespace

// Must run before initializeAccentColorControls(), which reads the front entry and takes the last
// one as the custom colour.
void HMPreferencesDialog::initializeAccentColorList() {
  // Clearing first keeps a repeated call from doubling the entries and shifting the ids.
  mAccentColors.clear();
  for (const PreferencesAccentChoice& choice : kPreferencesAccentChoices)
    mAccentColors.push_back({QObject::tr(choice.name), QVTheme::color(choice.role)});
  // Has to stay last. White is a placeholder, replaced by the stored colour when that colour
  // matches no named entry.
  mAccentColors.push_back({QObject::tr(kPreferencesCustomAccentName), QColor(Qt::white)});
  // Keys are lower-case "#rrggbb" because they are looked up with QColor::name(), which returns
  // that form.
  mCustomAccentColorNames = {{QStringLiteral("#ea3a88"), QStringLiteral("Quarnet Pink")},
                             {QStringLiteral("#7f83ff"), QStringLiteral("Electric Indigo")}};
}

// Builds one checkable button per accent entry and checks the one matching the stored colour. The
// custom entry is handled last, since whether it is shown depends on no named entry having
// matched.
void HMPreferencesDialog::initializeAccentColorControls() {
  Ui_HMPreferencesDialog& ui = *mUi;
  mAccentButtonGroup = new QButtonGroup(ui.colorContainerLayout);
  mAccentButtonGroup->setExclusive(true);
  const QColor stored = HMSettings::sharedInstance()->accentColor();
  // Swatches follow the height of the dialog's font; the floor of 1 keeps the pixmap from being
  // empty.
  const int side = std::max(1, QFontMetrics(font()).boundingRect(mAccentColors.front().name).height());
  const qreal ratio = devicePixelRatioF();
  // Allocated in device pixels and then tagged with the ratio, so it stays sharp on dense screens:
  // side 16 at ratio 2 gives 32 by 32 pixels drawn at 16 by 16.
  QPixmap swatch(QSize(side, side) * ratio);
  swatch.setDevicePixelRatio(ratio);
  bool namedMatched = false;
  const int customId = int(mAccentColors.size()) - 1;
  for (int id = 0; id <= customId; ++id) {
    AccentColor& entry = mAccentColors[size_t(id)];
    const bool custom = id == customId;
    // One pixmap is refilled for every button; QIcon keeps its own implicitly shared copy, so
    // earlier icons don't change.
    swatch.fill(entry.color);
    auto* button = new QToolButton(custom ? ui.mCustomColorContainer : ui.mAccentColorContainer);
    button->setObjectName(QStringLiteral("mAccentColorButton%1").arg(id));
    button->setIconSize(QSize(side, side));
    button->setIcon(QIcon(swatch));
    button->setCheckable(true);
    button->setToolTip(entry.name);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setMaximumSize(side + 8, side + 8);
    // The id equals the index into mAccentColors, which onAccentColorChanged() relies on.
    mAccentButtonGroup->addButton(button, id);
    connect(button, &QToolButton::clicked, this, &HMPreferencesDialog::onAccentColorChanged);
    if (!custom) {
      ui.colorContainerLayout->addWidget(button, id / 8, id % 8, Qt::AlignCenter);
      // Compared by name(), so alpha and any precision beyond 8 bits per channel are ignored.
      if (entry.color.name() == stored.name()) {
        button->setChecked(true);
        namedMatched = true;
      }
      continue;
    }
    // A named match makes the custom button needless. It stays in the group under its id but
    // hidden, and its entry keeps the white placeholder.
    if (namedMatched) {
      ui.mCustomColorContainer->hide();
      button->hide();
      continue;
    }
    ui.mCustomColorContainer->show();
    ui.customColorContainerLayout->addWidget(button, 1);
    swatch.fill(stored);
    button->setIcon(QIcon(swatch));
    button->setChecked(true);
    // The entry takes the stored colour too, not just the icon; otherwise onAccentColorChanged()
    // would compare white with the setting and show the help label at once.
    entry.color = stored;
    auto* label = new QLabel(ui.mCustomColorContainer);
    label->setObjectName(QStringLiteral("mCustomAccentColorLabel"));
    label->setMinimumSize(20, 20);
    const auto special = mCustomAccentColorNames.find(stored.name());
    label->setText(special != mCustomAccentColorNames.end() ? special->second : tr("Custom"));
    ui.customColorContainerLayout->addWidget(label, 1);
    ui.customColorContainerLayout->addStretch(0);
  }
  // setChecked() doesn't emit clicked, so the help label's first state has to be set by hand.
  onAccentColorChanged();
}

// Shows the help label while the checked colour differs from the stored one. Going back to the
// stored colour hides it again; nothing is saved here.
void HMPreferencesDialog::onAccentColorChanged() {
  // The id is -1 when there is no group yet or no button is checked, and the label is then hidden.
  const int id = mAccentButtonGroup ? mAccentButtonGroup->checkedId() : -1;
  const bool differs = id >= 0 && id < int(mAccentColors.size()) &&
                       mAccentColors[size_t(id)].color.name() != HMSettings::sharedInstance()->accentColor().name();
  mUi->mAccentColorHelpLabel->setVisible(differs);
}

// Returns the first exact match. An unlisted colour falls to the last entry: with five colours it
// gives 4. An empty list gives -1, which clears a combo box's selection.
int HMPreferencesDialog::indexForColor(const QColor& color) const {
  if (mPreviewColors.isEmpty())
    return -1;
  for (int i = 0; i < mPreviewColors.size(); ++i)
    if (mPreviewColors[i] == color)
      return i;
  return int(mPreviewColors.size()) - 1;
}

// Opens the colour picker only for the entry whose data equals mCustomPreviewColor; other entries
// leave mPreviewColor untouched.
void HMPreferencesDialog::onPreviewBackgroundColorActivated(int index) {
  const QColor entry = mUi->mPreviewBackgroundColorComboBox->itemData(index).value<QColor>();
  if (entry != mCustomPreviewColor)
    return;
  const QColor picked = HMChooser::getColor(QColor(), this, QString());
  // A cancelled picker returns an invalid colour, so the earlier choice is kept.
  if (picked.isValid())
    mPreviewColor = picked;
}

// Positions and option values are the same numbers; -1 means not offered. Position 3 is refused in
// the browse-only product, so that product lists at most three entries.
int HMPreferencesDialog::indexToScrollingOptions(int position) {
  if (position >= 0 && position <= 2)
    return position;
  if (position == 3)
    return browseOnlyProduct() ? -1 : 3;
  return -1;
}

// Can share the mapping above because it is an identity wherever it isn't -1.
int HMPreferencesDialog::scrollingOptionsToIndex(HMScrollingControlsOption option) {
  return indexToScrollingOptions(int(option));
}

QString HMPreferencesDialog::scrollingOptionsToString(HMScrollingControlsOption option) {
  switch (option) {
    case kHMScrollingNone:
      return tr("None");
    case kHMScrollingPreviewZoom:
      return tr("Preview Zoom");
    case kHMScrollingPreviewPan:
      return tr("Preview Pan");
    case kHMScrollingBrushSize:
      return tr("Brush Size");
  }
  // Reached for a value outside the four cases; initializeAppearanceLists() skips an entry with
  // empty text.
  return QString();
}

// Stored sizes are even numbers, so list position and value differ: position 1 is value 2, shown
// as "Medium". fontSizeOptionsToIndex() is the inverse, and the three switches must be changed
// together.
int HMPreferencesDialog::indexToFontSizeOptions(int position) {
  switch (position) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 4;
    default:
      return -1;
  }
}

int HMPreferencesDialog::fontSizeOptionsToIndex(HMFontSizeOption option) {
  switch (option) {
    case 0:
      return 0;
    case 2:
      return 1;
    case 4:
      return 2;
    // Values between the steps, such as 1 or 3, have no list position.
    default:
      return -1;
  }
}

QString HMPreferencesDialog::fontSizeOptionsToString(HMFontSizeOption option) {
  switch (option) {
    case 0:
      return tr("Small");
    case 2:
      return tr("Medium");
    case 4:
      return tr("Large");
    default:
      return QString();
  }
}

// Fills the lists and selects the stored choices. mPreviewColors must be filled beforehand, as it
// supplies both the item data and the index lookup.
void HMPreferencesDialog::initializeAppearanceLists() {
  HMSettings* settings = HMSettings::sharedInstance();
  Ui_HMPreferencesDialog& ui = *mUi;
  for (int position = 0; position <= 3; ++position) {
    const int option = indexToScrollingOptions(position);
    if (option < 0)
      continue;
    const QString text = scrollingOptionsToString(HMScrollingControlsOption(option));
    if (text.isEmpty())
      continue;
    // The option travels as item data, because skipped entries can make the row differ from the
    // option's value.
    ui.mScrollingControlsComboBox->addItem(text, option);
    // If the stored option isn't offered, no row matches and the combo box stays on its first
    // item.
    if (option == int(settings->scrollingControlsOption()))
      ui.mScrollingControlsComboBox->setCurrentIndex(ui.mScrollingControlsComboBox->count() - 1);
  }
  for (int position = 0; position <= 2; ++position) {
    const int option = indexToFontSizeOptions(position);
    ui.mFontSizeComboBox->addItem(fontSizeOptionsToString(option), option);
    if (option == settings->fontSizeOption())
      ui.mFontSizeComboBox->setCurrentIndex(ui.mFontSizeComboBox->count() - 1);
  }
  // Colours are attached to rows already in the combo box, pairing them by index and stopping at
  // the shorter of the two.
  for (int i = 0; i < ui.mPreviewBackgroundColorComboBox->count() && i < mPreviewColors.size(); ++i)
    ui.mPreviewBackgroundColorComboBox->setItemData(i, mPreviewColors[i]);
  mPreviewColor = settings->previewBackgroundColor();
  ui.mPreviewBackgroundColorComboBox->setCurrentIndex(indexForColor(mPreviewColor));
}
