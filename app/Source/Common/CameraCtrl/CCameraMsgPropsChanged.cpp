// The properties-changed message.
#include "CCameraMsgPropsChanged.h"

#include "CCameraProtocol.h"

CCameraMsgPropsChanged::CCameraMsgPropsChanged() : CBaseMsg(CCameraProtocol::kMsgPropertiesChanged) {}

CCameraMsgPropsChanged::CCameraMsgPropsChanged(CFDictionaryRef fields) : CBaseMsg(fields) {}
