// The network listener of the framework (not the local server) and the question whether the
// machine can reach a network.
#pragma once

class QVQtNetwork {
 public:
  static QVQtNetwork* sharedInstance();
  int startListening();
  void stopListening();

  // Whether the machine can reach a network: a default route (IPv4 or IPv6) in the kernel's
  // routing tables. Nothing is sent. Tests force an answer (0 false, 1 true, -1 the real one).
  static bool isReachable();
  static void setReachableForTesting(int answer);
};
