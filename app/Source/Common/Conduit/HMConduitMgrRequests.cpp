// The conduit placeholder's record of the requests routed to it.
#include "HMConduitMgr.h"
#include "QVHttpMessage.h"
#include "QVQtCF.h"

void HMConduitMgr::handleServerRequest(const QVQtServerMsg& msg) {
  sRequests.append(QVQtCF::toQString(QVHttpMessageGetParamCmd(msg.request())));
  if (msg.response()) QVHttpMessageSetContentInt(msg.response(), kBaseResponseResult, kQVResultUnsupported);
}
