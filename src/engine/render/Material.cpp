/*
 * Looks up a material's named floats and turns the effect amount into a grey factor the renderer
 * can blend with.
 */
#include "engine/render/Material.h"

#include "engine/core/Math.h"

namespace engine {

float Material::GetFloat(const std::string& parameter, float fallback) const {
    auto it = m_floats.find(parameter);
    return it == m_floats.end() ? fallback : it->second;
}

float Material::GreyAmount() const {
    float v = GetFloat(kEffectAmount, 0.f);
    return v != v ? 0.f : Clamp(v, 0.f, 1.f);  // NaN draws normally
}

}  // namespace engine
