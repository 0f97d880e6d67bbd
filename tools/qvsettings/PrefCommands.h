// qvsettings' commands over the settings object's named accessors and the credential store:
// "pref NAME [VALUE] [--save]" and "credential status|remove NAME", "credential set NAME FILE".
#pragma once

#include <QStringList>

// Each answers the process's exit code (2 for a usage error).
int RunPrefCommand(const QStringList& args);
int RunCredentialCommand(const QStringList& args);
