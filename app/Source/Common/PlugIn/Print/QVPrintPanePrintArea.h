// The print window's print area pane: the layout styles (Fit, Fill, the standard sizes, a
// contact sheet, a size of one's own), one size repeated or a contact sheet, one photo per page,
// the columns and the file-name captions, each change handed to the print controller at once; the
// styles the user saved under "More", and a "*" on the style in use once its settings changed.
#pragma once

#include <QList>
#include <QSizeF>
#include <QWidget>

#include "IQVStyleMgrDelegate.h"
#include "QVPrintAreaPreset.h"
#include "QVPrintSettings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QVPrintController;
class QVStylesMgr;

class QVPrintPanePrintArea : public QWidget, public IQVStyleMgrDelegate {
  Q_OBJECT

 public:
  QVPrintPanePrintArea(QVPrintController* controller, QWidget* parent);

  // The styles offered, by their names ("Fit", "Fill", "8 x 10", "Contact", "5 x 7", "4 x 5",
  // "Custom"); applying one sets the whole area.
  static QStringList styleNames();
  void applyStyle(const QString& name);
  // The style last applied (a saved style by its name), "Custom" once its size was typed.
  QString currentStyle() const { return fStyle; }
  // Applies a stored style (the user's or the program's) by its id; an id no style has, or a
  // style whose settings do not read, changes nothing: whether it was applied.
  bool applyStyleID(const QString& id);
  // The text a style button shows now ("5 x 7", "5 x 7*" once changed).
  QString styleButtonText(const QString& name) const;
  // The menu of "More": the user's styles, the program's, and the save, update and delete
  // commands (the styles that do not read left out).
  QMenu* stylesMenu() const { return fStylesMenu; }
  QVStylesMgr* stylesManager() const { return fStylesMgr; }

  // What the styles manager asks of the pane.
  QString currentStyleID() override;
  void setCurrentStyleID(const QString& id) override;
  int createCurrentStyleData(CFDataRef& outData) override;
  bool isEqualWithCurrent(CFDataRef data) override;
  bool isStyleVisibleToUser() override { return true; }
  void updateStyleText(const QString& id, const QString& name, bool modified) override;
  QString defaultStyleID() override { return QString::fromLatin1(kQVPrintAreaDefaultStyleID); }
  // Fit and Fill follow the page: applied again after a change of paper or orientation.
  void pageChanged();
  // Brings the controls in line with the controller's area.
  void updateUI();
  // The page's printable area in a unit ((-1, -1) without a printer).
  QSizeF printableArea(QVPrintAreaUnit unit) const;
  // A size asked for, never larger than the printable area: as asked, turned, the area (either
  // way round), or cut to it.
  QSizeF clampToPrintable(const QSizeF& size, QVPrintAreaUnit unit) const;
  // The standard style of a size in inches either way round ("5 x 7" for 7 x 5), else "Custom".
  static QString styleForSize(const QSizeF& inches);

 signals:
  void changed();

 private:
  // The area of a style: Fit and Fill take the printable area of the page as their size.
  QVPrintAreaSettings styleArea(const QString& name) const;
  void apply(const QVPrintAreaSettings& area);
  static QString factoryName(const QString& style);
  // The style an area matches, or "Custom".
  QString matchingStyle(const QVPrintAreaSettings& area) const;
  void onAboutToShowStylesMenu();
  void onStyleMenuTriggered(QAction* action);
  // The style buttons as the current style is: one checked, or none for a saved style.
  void checkStyleButton();

  QVPrintController* fController;
  QList<QPushButton*> fStyleButtons;
  QPushButton* fMore;
  QMenu* fStylesMenu;
  QVStylesMgr* fStylesMgr;
  QButtonGroup* fStyles;
  QPushButton* fSingleButton;
  QPushButton* fContactButton;
  QCheckBox* fPhotoPerPage;
  QCheckBox* fRotate;
  QDoubleSpinBox* fWidth;
  QDoubleSpinBox* fHeight;
  QComboBox* fUnit;
  QSlider* fColumns;
  QLabel* fColumnsValue;
  QCheckBox* fCaptions;
  QWidget* fSingleBox;
  QWidget* fContactBox;
  QString fStyle;
  bool fFilling = false;
};
