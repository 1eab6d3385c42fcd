#pragma once
// URL checks made before any request is sent, and the form of a URL that may be logged.

#include "engine/text/Result.h"

#include <string>
#include <string_view>

namespace lk::web {

// Succeeds for an absolute http:// or https:// URL with a host; the error says why any other
// text is refused. Letter case of the scheme does not matter.
Result<void> checkUrl(std::string_view url);

// The URL without what may carry a secret: the query, the fragment and any user name or
// password before the host. "https://u:p@host/a/b?key=1#x" becomes "https://host/a/b".
std::string loggableUrl(std::string_view url);

} // namespace lk::web
