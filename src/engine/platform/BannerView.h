// A banner: a slim bar along the top or bottom edge of the screen, drawn over everything but
// the full-screen advertisements while it is loaded and not hidden. A new banner is shown as
// soon as it has loaded, like the mobile SDKs' banners; Hide() before that keeps it hidden.
#pragma once

#include <memory>

#include "engine/platform/AdHandle.h"

namespace engine {

class AdsService;

class BannerView : public AdHandle {
public:
    void Show();
    void Hide();
    // Loaded, not hidden, not destroyed: on screen.
    bool IsVisible() const;

private:
    friend class AdsService;
    using AdHandle::AdHandle;
};

}  // namespace engine
