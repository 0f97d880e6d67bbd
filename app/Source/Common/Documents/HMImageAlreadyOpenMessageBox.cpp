// The already-open question: Add (default), Cancel (escape), New.
#include "HMImageAlreadyOpenMessageBox.h"

#include <QPushButton>

#include "HMHostConfig.h"

// Builds the three-button question and afterwards tells the caller which button closed it: the
// constructor keeps the Add and New buttons, and the two getters compare them with
// clickedButton(), so they are asked after the dialog has run.
HMImageAlreadyOpenMessageBox::HMImageAlreadyOpenMessageBox(QWidget* parent)
    : ZarvoMessageBox(HMHostConfig::sharedInstance()->productName(),
                      tr("An photo is already open. Do you want to add your selected photo as new layers, or do you "
                         "want to create a new photo?"),
                      parent, false) {
  fAdd = addButton(tr("Add"), QMessageBox::AcceptRole);
  QPushButton* cancel = addButton(tr("Cancel"), QMessageBox::RejectRole);
  fNew = addButton(tr("New"), QMessageBox::ActionRole);
  setDefaultButton(fAdd);
  setEscapeButton(cancel);
}

// Once the dialog has run, false from both getters means cancelled.
bool HMImageAlreadyOpenMessageBox::addButtonClicked() const { return clickedButton() == fAdd; }

bool HMImageAlreadyOpenMessageBox::newButtonClicked() const { return clickedButton() == fNew; }
