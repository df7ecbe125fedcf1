#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// Global shader values of the current runtime: named values every material's shader can read,
// shared by all cameras. Data only. Reading a name never written gives zero (a texture: none).
class Shader {
public:
    static void SetGlobalFloat(std::string_view name, float value);
    static float GetGlobalFloat(std::string_view name);
    static void SetGlobalVector(std::string_view name, const Vector4& value);
    static Vector4 GetGlobalVector(std::string_view name);
    static void SetGlobalTexture(std::string_view name, const Object* texture);
    static Object* GetGlobalTexture(std::string_view name);
    static bool HasGlobal(std::string_view name);  // written under any kind
};

}  // namespace engine
