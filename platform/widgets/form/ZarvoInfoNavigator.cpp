// The widget set's info tab.
#include "ZarvoInfoNavigator.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "ZarvoColorButton.h"
#include "ZarvoLikeDislikeWidget.h"
#include "ZarvoRatingWidget.h"

namespace {

// Builds a photo's summary from this table of names: the constructor makes one label per name, the
// line setters write through SetLine under the same names, and clear() empties the lines by
// walking the table again. A name serves as label object name and as key of both maps, so a
// setter's literal must match its entry here. Below the lines sit the user marks and a settings
// list, whose visibility depends on two separate flags, expanded and hidden.
const char* const kInfoNavigatorLines[] = {"FileName", "FileType", "CameraMakeModel", "FocalLengthAndLens",
                                           "CaptureDateTime", "CloudStatus", "ISO", "ShutterSpeed",
                                           "Aperture", "Exposure", "Dimensions", "FileSize"};

}  // namespace

ZarvoInfoNavigator::ZarvoInfoNavigator(QWidget* parent)
    : QWidget(parent),
      fRating(new ZarvoRatingWidget(this)),
      fLikeDislike(new ZarvoLikeDislikeWidget(this)),
      fColor(new ZarvoColorButton(this)),
      fSettingsHeader(new QToolButton(this)),
      fSettingsList(new QListWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* form = new QFormLayout();
  for (const char* name : kInfoNavigatorLines) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    // The label belongs to this widget as its child; the map only finds it by name.
    fLabels.insert(QString::fromLatin1(name), label);
    form->addRow(label);
  }
  layout->addLayout(form);
  auto* user = new QHBoxLayout();
  user->addWidget(fRating);
  user->addWidget(fColor);
  user->addWidget(fLikeDislike);
  layout->addLayout(user);
  fSettingsHeader->setCheckable(true);
  fSettingsHeader->setFixedHeight(kDisplaySettingsViewHeight);
  fSettingsHeader->setText(tr("Photo Settings"));
  layout->addWidget(fSettingsHeader);
  fSettingsList->setFixedHeight(kBestHeight);
  fSettingsList->hide();
  layout->addWidget(fSettingsList);
  // The signal clicked comes from a user's click and not from setChecked(), so the setChecked() in
  // setExpanded() cannot lead back here.
  connect(fSettingsHeader, &QToolButton::clicked, this, [this](bool on) { setExpanded(on); });
}

ZarvoInfoNavigator::~ZarvoInfoNavigator() = default;

// The text is stored even when no label has that name, so line() would return it though nothing
// shows it.
void ZarvoInfoNavigator::SetLine(const QString& name, const QString& text) {
  fLines.insert(name, text);
  if (QLabel* label = fLabels.value(name)) label->setText(text);
}

void ZarvoInfoNavigator::setFileName(const QString& text) { SetLine(QStringLiteral("FileName"), text); }
void ZarvoInfoNavigator::setFileType(const QString& text) { SetLine(QStringLiteral("FileType"), text); }
void ZarvoInfoNavigator::setCameraMakeModel(const QString& text) { SetLine(QStringLiteral("CameraMakeModel"), text); }
void ZarvoInfoNavigator::setFocalLengthAndLens(const QString& text) {
  SetLine(QStringLiteral("FocalLengthAndLens"), text);
}
void ZarvoInfoNavigator::setCaptureDateTime(const QString& text) { SetLine(QStringLiteral("CaptureDateTime"), text); }
void ZarvoInfoNavigator::setCloudStatus(const QString& text) { SetLine(QStringLiteral("CloudStatus"), text); }
void ZarvoInfoNavigator::setISO(const QString& text) { SetLine(QStringLiteral("ISO"), text); }
void ZarvoInfoNavigator::setShutterSpeed(const QString& text) { SetLine(QStringLiteral("ShutterSpeed"), text); }
void ZarvoInfoNavigator::setAperture(const QString& text) { SetLine(QStringLiteral("Aperture"), text); }
void ZarvoInfoNavigator::setExposure(const QString& text) { SetLine(QStringLiteral("Exposure"), text); }
void ZarvoInfoNavigator::setDimensions(const QString& text) { SetLine(QStringLiteral("Dimensions"), text); }
void ZarvoInfoNavigator::setFileSize(const QString& text) { SetLine(QStringLiteral("FileSize"), text); }

// The flag is kept apart from the widgets' own visibility, which also depends on whether the pane
// itself is on screen.
void ZarvoInfoNavigator::showUserMetadataWidgets(bool show) {
  fUserMetadataShown = show;
  fRating->setVisible(show);
  fColor->setVisible(show);
  fLikeDislike->setVisible(show);
}

// The marks shown are set quietly: only the user's own clicks on them are edits (a photo shown
// would otherwise write the marks it was shown with back over newer ones).
void ZarvoInfoNavigator::setColorLabel(const QString& label) {
  const QSignalBlocker quiet(fColor);
  fColor->setColorLabel(label);
}
void ZarvoInfoNavigator::setUserRating(int rating) {
  const QSignalBlocker quiet(fRating);
  fRating->setRating(rating);
}
void ZarvoInfoNavigator::setLikeDislike(int flag) {
  // A changed flag makes setFlag() emit flagChanged; the blocker holds that back until this method
  // returns. The two buttons inside still update, as only the signals of the outer widget are
  // blocked.
  const QSignalBlocker quiet(fLikeDislike);
  fLikeDislike->setFlag(flag);
}

void ZarvoInfoNavigator::clear() {
  // Goes through SetLine so that the stored texts and the labels are emptied together.
  for (const char* name : kInfoNavigatorLines) SetLine(QString::fromLatin1(name), QString());
}

void ZarvoInfoNavigator::setPhotoSettingsModel(CBaseCore* model) { fModel = QVRef<CBaseCore>::Retain(model); }

void ZarvoInfoNavigator::setExpanded(bool expanded) {
  // Done before the early return so that the header's check mark matches the state even when
  // nothing else changes. After a click the header is already toggled and this has no effect.
  fSettingsHeader->setChecked(expanded);
  if (expanded == fExpanded) return;
  fExpanded = expanded;
  // While the settings are hidden, expanding only records the state and still emits the signal;
  // the list appears once they are shown again.
  fSettingsList->setVisible(expanded && !fSettingsHidden);
  emit displaySettingsExpandedChanged(expanded);
}

// Leaves fExpanded alone and emits nothing, so a list that was open before hiding is open again
// afterwards.
void ZarvoInfoNavigator::setDisplaySettingsHidden(bool hidden) {
  fSettingsHidden = hidden;
  fSettingsHeader->setVisible(!hidden);
  fSettingsList->setVisible(fExpanded && !hidden);
}
