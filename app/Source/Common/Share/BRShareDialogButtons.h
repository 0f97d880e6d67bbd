// The Cancel and action buttons at the foot of the sharing dialogs: right-aligned, Cancel and
// Escape rejecting the dialog; the caller connects the action.
#pragma once

class QDialog;
class QString;
class QVBoxLayout;
class QWidget;
class ZarvoButton;

struct BRShareDialogButtons {
  ZarvoButton* cancel = nullptr;
  ZarvoButton* action = nullptr;
};

// Adds the row to layout (the buttons children of parent, named "mCancelBtn" and actionName).
BRShareDialogButtons BRAddShareDialogButtons(QDialog* dialog, QWidget* parent, QVBoxLayout* layout,
                                             const QString& cancelText, const QString& actionText,
                                             const QString& actionName);
