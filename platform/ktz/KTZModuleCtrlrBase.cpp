// The module controller base: its meta-object and its destructor.
#include "KTZModuleCtrlrBase.h"

KTZModuleCtrlrBase::~KTZModuleCtrlrBase() = default;
