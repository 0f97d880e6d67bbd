// The script actions this user has allowed on this machine: a preset's script runs without a
// question when this user saved the preset here or said yes to it once.
#pragma once

#include <QString>

#include <string>

namespace HMExportScriptTrust {

// Whether the script of that preset has been allowed (its text exactly as it is now).
bool trusted(const std::string& presetUuid, const QString& script);
// Allows it from now on (kept in the user's application data, 0600). 0 or 1003.
int trust(const std::string& presetUuid, const QString& script);

}  // namespace HMExportScriptTrust
