// The edit-in options dialog and the add-as-layer question answered "OK" with what they propose,
// for tests that open photos without looking at those questions; the answers go with the object.
#pragma once

#include <QDialog>

#include "HMSendToAddAsLayerDlg.h"
#include "HMSendToExternalAppDlg.h"

namespace apptest {

struct SendToAnswers {
  SendToAnswers() {
    HMSendToExternalAppDlg::setResponder([](HMSendToExternalAppDlg&) { return int(QDialog::Accepted); });
    HMSendToAddAsLayerDlg::setResponder([](HMSendToAddAsLayerDlg&) { return int(QDialog::Accepted); });
  }
  ~SendToAnswers() {
    HMSendToExternalAppDlg::setResponder({});
    HMSendToAddAsLayerDlg::setResponder({});
  }
  SendToAnswers(const SendToAnswers&) = delete;
  SendToAnswers& operator=(const SendToAnswers&) = delete;
};

}  // namespace apptest
