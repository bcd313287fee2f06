// A material: named float parameters that change how a sprite is drawn. The renderer reads
// "_EffectAmount": 0 draws the sprite as it is, 1 in greyscale, values between blend the two.
//
// Materials are shared between renderers (std::shared_ptr); to change one renderer alone,
// give it its own copy (`Clone`).
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class Material {
public:
    static constexpr const char* kEffectAmount = "_EffectAmount";

    Material() = default;
    explicit Material(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    void SetFloat(const std::string& parameter, float value) { m_floats[parameter] = value; }
    // The parameter's value, or `fallback` when it was never set.
    float GetFloat(const std::string& parameter, float fallback = 0.f) const;

    // A new material with the same name and parameters.
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    // How grey the renderer draws with this material: "_EffectAmount" clamped to [0, 1].
    float GreyAmount() const;

private:
    std::string m_name;
    std::map<std::string, float> m_floats;
};

}  // namespace engine
