/*
 * Keeps named shader values in three separate tables, for floats, vectors and textures, that
 * belong to the current runtime's RenderService. Setters and getters look the service up on each
 * call, so a runtime must be alive. One name may be present in several tables at once, with each
 * getter seeing its own.
 */
#include "engine/render/shader.h"

#include "engine/render/render_service.h"

namespace engine {

void Shader::SetGlobalFloat(std::string_view name, float value) {
    Runtime::Current().Get<RenderService>().globalFloats().Set(name, value);
}

float Shader::GetGlobalFloat(std::string_view name) {
    const float* value = Runtime::Current().Get<RenderService>().globalFloats().Find(name);
    return value ? *value : 0.0f;
}

void Shader::SetGlobalVector(std::string_view name, const Vector4& value) {
    Runtime::Current().Get<RenderService>().globalVectors().Set(name, value);
}

Vector4 Shader::GetGlobalVector(std::string_view name) {
    const Vector4* value = Runtime::Current().Get<RenderService>().globalVectors().Find(name);
    return value ? *value : Vector4(0, 0, 0, 0);
}

void Shader::SetGlobalTexture(std::string_view name, const Object* texture) {
    // Ref<Object> is built from a non-const pointer, so the const is cast away; GetGlobalTexture
    // hands the object back as mutable.
    Runtime::Current().Get<RenderService>().globalTextures().Set(name,
                                                                 Ref<Object>(const_cast<Object*>(texture)));
}

Object* Shader::GetGlobalTexture(std::string_view name) {
    const Ref<Object>* texture = Runtime::Current().Get<RenderService>().globalTextures().Find(name);
    return texture ? texture->Get() : nullptr;
}

bool Shader::HasGlobal(std::string_view name) {
    RenderService& service = Runtime::Current().Get<RenderService>();
    return service.globalFloats().Contains(name) || service.globalVectors().Contains(name) ||
           service.globalTextures().Contains(name);
}

}  // namespace engine
