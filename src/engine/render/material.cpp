/*
 * Looks up shader values by name, with a separate table for each kind and a default for a missing
 * name. Because the tables are independent, one name can hold, say, a float and a colour at once.
 */
#include "engine/render/material.h"

namespace engine {

float Material::GetFloat(std::string_view name) const {
    const float* value = floats_.Find(name);
    return value ? *value : 0.0f;
}

Color Material::GetColor(std::string_view name) const {
    const Color* value = colors_.Find(name);
    return value ? *value : Color(0, 0, 0, 0);
}

Vector4 Material::GetVector(std::string_view name) const {
    const Vector4* value = vectors_.Find(name);
    return value ? *value : Vector4(0, 0, 0, 0);
}

Object* Material::GetTexture(std::string_view name) const {
    const Ref<Object>* texture = textures_.Find(name);
    // None has two causes here: the name was never written, or its handle no longer yields an
    // object.
    return texture ? texture->Get() : nullptr;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const Vector2* value = offsets_.Find(name);
    return value ? *value : Vector2(0, 0);
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const Vector2* value = scales_.Find(name);
    // Defaults to 1, not 0, so an unwritten scale leaves texture coordinates unchanged.
    return value ? *value : Vector2(1, 1);
}

bool Material::HasProperty(std::string_view name) const {
    // Tells a written zero from a name never written, which the getters cannot.
    return floats_.Contains(name) || colors_.Contains(name) || vectors_.Contains(name) ||
           textures_.Contains(name) || offsets_.Contains(name) || scales_.Contains(name);
}

}  // namespace engine
