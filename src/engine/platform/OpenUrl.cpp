#include "engine/platform/OpenUrl.h"

#include <SDL.h>

#include "engine/log/Log.h"

namespace engine {

bool OpenUrl(const std::string& url) {
    // The address comes from configuration; a "file:" or other scheme would run whatever the
    // system maps to it, so only web pages are handed on.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("Not a web address, not opened: " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("No browser opened " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
