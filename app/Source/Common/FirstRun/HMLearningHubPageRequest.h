// The learning hub's page request: a GET over Qt Network with certificate checks, at most five
// redirects that stay on the accepted schemes, ten seconds in all, the body discarded; it waits
// in a local event loop that takes no user input.
#pragma once

#include <QUrl>

namespace HMLearningHubPageRequest {

// Whether the address may be requested and shown: https, or http to this machine (127.0.0.1 or
// localhost).
bool isAccepted(const QUrl& url);

// Requests the address: the final HTTP status (0 when none came) and an error code (0 none,
// otherwise the network error's number, or 1 for a refused redirect, 2 for the time limit).
void fetch(const QUrl& url, int& outStatus, int& outError, int timeoutMs = 10000);

}  // namespace HMLearningHubPageRequest
