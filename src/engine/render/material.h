#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/property_table.h"
#include "engine/scene/data_asset.h"

namespace engine {

// An authored surface: a shader name and the named values the shader reads. Data only; a test
// reads back what the game wrote. Names are the shader's property names ("_LODTex", "_Color");
// reading a name that was never written gives zero (a texture: none) and HasProperty false.
class Material final : public DataAsset {
public:
    static constexpr std::string_view kMainTexture = "_MainTex";

    explicit Material(std::string name = "Material", std::string shaderName = {})
        : DataAsset(std::move(name)), shaderName_(std::move(shaderName)) {}

    // ---- Values -----------------------------------------------------------------------------------
    void SetFloat(std::string_view name, float value) { floats_.Set(name, value); }
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value) { colors_.Set(name, value); }
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value) { vectors_.Set(name, value); }
    Vector4 GetVector(std::string_view name) const;
    // Any texture object (a render texture, a sprite's image); kept by handle, so it reads as none
    // once that object is gone.
    void SetTexture(std::string_view name, const Object* texture) {
        textures_.Set(name, Ref<Object>(const_cast<Object*>(texture)));
    }
    Object* GetTexture(std::string_view name) const;
    template <class T>
    T* GetTexture(std::string_view name) const {
        return dynamic_cast<T*>(GetTexture(name));
    }
    // Offset and scale of a texture's coordinates (offset 0, scale 1 until written).
    void SetTextureOffset(std::string_view name, const Vector2& offset) { offsets_.Set(name, offset); }
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale) { scales_.Set(name, scale); }
    Vector2 GetTextureScale(std::string_view name) const;
    bool HasProperty(std::string_view name) const;  // written under any kind

    // The main texture's shorthands.
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset(kMainTexture, offset); }

    const std::string& shaderName() const { return shaderName_; }

    // A renderer's own copy: same shader and values, named "<name> (Instance)".
    std::unique_ptr<Material> MakeInstance() const {
        auto copy = std::make_unique<Material>(name() + " (Instance)", shaderName_);
        copy->floats_ = floats_;
        copy->colors_ = colors_;
        copy->vectors_ = vectors_;
        copy->textures_ = textures_;
        copy->offsets_ = offsets_;
        copy->scales_ = scales_;
        return copy;
    }

private:
    std::string shaderName_;
    PropertyTable<float> floats_;
    PropertyTable<Color> colors_;
    PropertyTable<Vector4> vectors_;
    PropertyTable<Ref<Object>> textures_;
    PropertyTable<Vector2> offsets_;
    PropertyTable<Vector2> scales_;
};

}  // namespace engine
