// The language the document dialog tests run in: English, or German with the application's
// German translation loaded, chosen by ZELK_DOCDIALOGS_LANGUAGE ("de") for the whole process.
#pragma once

#include <QString>

namespace docdialogs {

// True when this process runs the dialogs in German.
bool InGerman();

// The text a case expects in the run's language.
inline QString Text(const char* english, const char* german) {
  return QString::fromUtf8(InGerman() ? german : english);
}

}  // namespace docdialogs
