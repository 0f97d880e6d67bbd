// qvtool portfile: writes, reads and deletes a product's port file ("ServerData.plist")
// through the core's port-file functions.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <CoreFoundation/CoreFoundation.h>

#include "ImageCommands.h"
#include "Products.h"
#include "QVToolCommands.h"
#include "QVUtilsServerData.h"
#include "QVUtilsString.h"

namespace {

// Checks the verb, its operand count and the port first, then calls the matching port-file
// function and turns a failure into a message. The usage checks come before the name string is
// created, so when one throws there is no reference to release. The product is looked up only
// after a failure, to tell an unknown product from a trouble with its port file.
int RunPortFile(const qvtool::Invocation& call) {
  const std::string& verb = call.arg(0);
  // The count includes the verb itself: write has verb, NAME and PORT, the others verb and NAME.
  // The message below subtracts one to leave the verb out.
  const size_t operands = verb == "write" ? 3 : 2;
  if (verb != "write" && verb != "read" && verb != "delete") throw qvtool::UsageError("unknown action '" + verb + "'");
  if (call.args().size() != operands)
    throw qvtool::UsageError(verb + " takes " + std::to_string(operands - 1) + " operand(s)");
  if (call.flag("--token") && verb != "write") throw qvtool::UsageError("--token goes with write only");
  // intArg limits the value to 0 to 65535, so the cast to uint16_t loses nothing. The other verbs
  // have no third operand to read.
  const uint16_t port = verb == "write" ? static_cast<uint16_t>(call.intArg(2, "PORT", 0, 65535)) : 0;

  const std::string prefix = call.prefix();
  CFStringRef name = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(call.arg(1).data()),
                                             static_cast<CFIndex>(call.arg(1).size()), kCFStringEncodingUTF8, false);
  if (!name) throw qvtool::UsageError("NAME is not UTF-8");
  int rc = 0;
  if (verb == "write") {
    CFStringRef token = nullptr;
    rc = call.flag("--token") ? QVUtilsCreateServerToken(&token) : 0;
    // The token stays null without --token. If making one fails, the write is skipped and its code
    // is the one reported.
    if (rc == 0) rc = QVUtilsWriteServerData2(name, port, token);
    // Printed only once the port file holds it, so a printed token is one that was written.
    if (rc == 0 && token) std::printf("token=%s\n", QVUtilsCFStringToStdString(token).c_str());
    if (token) CFRelease(token);
  } else if (verb == "read") {
    uint16_t listening = 0;
    int32_t pid = 0;
    CFStringRef token = nullptr;
    rc = QVUtilsReadServerData2(name, &listening, &pid, &token);
    if (rc == 0) {
      std::printf("listen_port=%u\npid=%d\n", static_cast<unsigned>(listening), static_cast<int>(pid));
      if (token) std::printf("token=%s\n", QVUtilsCFStringToStdString(token).c_str());
    }
    if (token) CFRelease(token);
  } else {
    rc = QVUtilsDeleteServerData(name);
  }
  CFRelease(name);
  if (rc == 0) return 0;
  // Say what was not found: the product, or its port file.
  std::string error;
  const QVProductRef product = qvtool::FindProduct(call.arg(1), error);
  if (!product) {
    std::fprintf(stderr, "%s%s\n", prefix.c_str(), error.c_str());
    return 1;
  }
  const std::string path = qvtool::PortFilePath(product);
  // The code may come with either sign, so both are tested. Only read gets this wording; a delete
  // that fails the same way takes the general message.
  if (verb == "read" && (rc == ENOENT || rc == -ENOENT))
    std::fprintf(stderr, "%sno port file for '%s': %s does not exist (is its server running?)\n", prefix.c_str(),
                 call.arg(1).c_str(), path.c_str());
  else
    std::fprintf(stderr, "%scannot %s the port file %s: %s\n", prefix.c_str(), verb.c_str(), path.c_str(),
                 qvtool::ResultText(rc).c_str());
  return 1;
}

}  // namespace

// The limits of 2 and 3 cover all three verbs; RunPortFile checks the exact count for each.
QVTOOL_COMMAND("portfile", "write NAME PORT [--token]\nread NAME\ndelete NAME",
               "Writes, reads or deletes the port file (\"ServerData.plist\") of the product NAME.\n"
               "read prints listen_port, pid and token lines; write --token makes a fresh token and prints it.",
               {{"--token", qvtool::OptionKind::kFlag, nullptr, "write: add a fresh per-launch token", nullptr}}, 2, 3,
               RunPortFile);
