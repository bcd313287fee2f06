// Opening a web address in the system's browser.
#pragma once

#include <string>

namespace engine {

// Hands `url` to the system's browser; false when no browser could be started for it (the
// reason is logged). Only http and https addresses are opened; anything else is refused.
bool OpenUrl(const std::string& url);

}  // namespace engine
