// What the send-to questions answer until they are built: accepted with the options unchanged,
// or what a test sets; each call is counted.
#pragma once

struct PendingSendToAnswer {
  bool accept = true;
  int calls = 0;
};
