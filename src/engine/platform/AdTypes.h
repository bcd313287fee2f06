// The small value types of the advertising SDK stand-in: formats, sizes, positions, the
// request passed to a load, a load error and a reward.
#pragma once

#include <string>

namespace engine {

// What an advertising unit serves; a unit id is made for exactly one format.
enum class AdFormat { Banner, Interstitial, Rewarded };

// "banner", "interstitial" or "rewarded", as log lines name them.
const char* AdFormatName(AdFormat format);

// A banner size in density-independent points (dp), like the mobile SDKs' sizes.
struct AdSize {
    int width = 320;
    int height = 50;
    // The SDK's standard banner: 320 x 50 dp.
    static constexpr AdSize Banner() { return {320, 50}; }
    constexpr bool operator==(const AdSize&) const = default;
};

// Where a banner sits: centred along the top or the bottom edge of the screen.
enum class AdPosition { Top, Bottom };

// What a load asks for. The stand-in serves every request the same way: no keywords, no
// targeting, no extras; build one with `AdRequest::Builder().Build()`.
class AdRequest {
public:
    class Builder {
    public:
        AdRequest Build() const { return AdRequest{}; }
    };
};

// Why a load failed; the codes follow the mobile SDKs'.
struct AdError {
    enum Code : int { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };
    int code = InternalError;
    std::string message;
};

// What a rewarded video grants when it has been watched to the end.
struct Reward {
    std::string type;
    double amount = 0.0;
};

}  // namespace engine
