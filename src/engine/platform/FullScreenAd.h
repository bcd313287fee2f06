// What the two full-screen advertisements share: showing once per load, and the opening and
// closed events. While one is on screen it covers the whole screen and takes every press
// (see AdsService::IsShowingFullScreen); only one can be on screen at a time.
#pragma once

#include "engine/platform/AdHandle.h"

namespace engine {

class FullScreenAd : public AdHandle {
public:
    // Puts the advertisement on screen at once; OnAdOpening follows on the next frame.
    // Answers false (logged) and does nothing when it has not loaded, has already been shown,
    // or another full-screen advertisement is on screen.
    bool Show();

    Event<>& OnAdOpening();
    // The player closed it. It cannot be shown again: load it again or make a new one.
    Event<>& OnAdClosed();

protected:
    using AdHandle::AdHandle;
};

}  // namespace engine
