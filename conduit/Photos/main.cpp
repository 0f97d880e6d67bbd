// ZelkCorvanePhotos: the photo-library editing extension under a command-line front end that
// plays the photo library: it hands one photo (and its stored adjustment data) to Vintrel and
// writes the rendered JPEG and the new adjustment data when Vintrel finishes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PhotoEditingController.h"
#include "QVProcess.h"

namespace {

// Plays the photo library from the command line: parses the options, reads any stored adjustment
// data, then starts a session, waits for it and collects its files. The order matters, since the
// finish would ask the application to apply its changes, so the wait comes first and a time-out
// leads to the cancel instead. The exit code is 0 for a written result, 2 for a cancelled run and
// 1 for anything else, wrong usage included.
void Usage() {
  std::fprintf(stderr,
               "usage: ZelkCorvanePhotos --input PHOTO --output OUT.jpg --adjustment-out ADJ.plist\n"
               "                         [--adjustment-in ADJ.plist] [--plugin-id ID] [--store-build]\n"
               "                         [--launch-url PATH] [--timeout SECONDS]\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string input, output, adjustmentOut, adjustmentIn, launchUrl;
  std::string pluginID = "com.tesquali.ktz.processplugin";
  bool storeBuild = false;
  int timeout = 3600;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument and moves i past it, so a value is not parsed as an option. An
    // option at the end of the line has no value and leads to the usage text.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string number;
    bool ok = true;
    if (arg == "--input") ok = value(input);
    else if (arg == "--output") ok = value(output);
    else if (arg == "--adjustment-out") ok = value(adjustmentOut);
    else if (arg == "--adjustment-in") ok = value(adjustmentIn);
    else if (arg == "--plugin-id") ok = value(pluginID);
    else if (arg == "--launch-url") ok = value(launchUrl);
    else if (arg == "--store-build") storeBuild = true;
    else if (arg == "--timeout") {
      ok = value(number);
      char* end = nullptr;
      const long seconds = ok ? std::strtol(number.c_str(), &end, 10) : 0;
      // The whole text must be a number from 1 to 86400: "60s" stops at the "s", and an empty
      // value parses as 0, so both are refused. The upper bound also keeps the cast to int exact.
      ok = ok && end && *end == '\0' && seconds > 0 && seconds <= 86400;
      timeout = static_cast<int>(seconds);
    } else ok = false;
    if (!ok) {
      Usage();
      return 1;
    }
  }
  if (input.empty() || output.empty() || adjustmentOut.empty() || pluginID.empty()) {
    Usage();
    return 1;
  }
  QVProcessInit();
  PhotoEditingController controller(pluginID);
  PhotoEditingController::AdjustmentData stored;
  const bool haveStored = !adjustmentIn.empty();
  if (haveStored) {
    if (const int rc = PhotoEditingController::readAdjustmentData(adjustmentIn, stored); rc != 0) {
      std::fprintf(stderr, "ZelkCorvanePhotos: the adjustment data %s could not be read (code %d)\n",
                   adjustmentIn.c_str(), rc);
      return 1;
    }
  }
  // Null rather than an empty record when no adjustment file was named.
  if (const int rc = controller.startContentEditing(input, haveStored ? &stored : nullptr, storeBuild, launchUrl);
      rc != 0) {
    std::fprintf(stderr, "ZelkCorvanePhotos: the edit could not start (code %d)\n", rc);
    return 1;
  }
  if (controller.waitForApplication(timeout) != 0) {
    controller.cancelContentEditing();
    std::fprintf(stderr, "ZelkCorvanePhotos: Vintrel did not finish within %d s (code 60)\n", timeout);
    return 1;
  }
  const int rc = controller.finishContentEditing(output, adjustmentOut);
  if (rc == 2) return 2;  // cancelled in Vintrel: nothing written
  if (rc != 0) {
    std::fprintf(stderr, "ZelkCorvanePhotos: the edit ended without a result (code %d)\n", rc);
    return 1;
  }
  return 0;
}
