// Loading, lookups and values.
#include "platform/fx/Effect.h"

#include <algorithm>

#include "platform/fx/Handles.h"

namespace fx {

namespace {

bool IsMatrix(gfx::ConstantType type) {
    return type == gfx::ConstantType::Float4x3 || type == gfx::ConstantType::Float4x4;
}

// A null handle fails, so callers can pass on what Resolve gave without a test. iElements is 0 for
// a non-array, which still holds one value: a plain float4 accepts a count of 1 and refuses 2.
bool HasElements(ParameterHandle hParameter, size_t uCount) {
    return hParameter && uCount <= static_cast<size_t>(std::max(hParameter->iElements, 1));
}

} // namespace

gfx::Result Effect::CreateFromFile(gfx::Device *pDevice, const char *szPath,
                                   std::unique_ptr<Effect> *ppEffect, std::string *psError) {
    // Both outputs are cleared first, so a failed call leaves no earlier effect or message behind.
    // Without a device or path the result alone tells of the failure.
    ppEffect->reset();
    psError->clear();
    if (!pDevice || !szPath) {
        return gfx::Result::InvalidCall;
    }
    std::optional<EffectFile> file = ReadEffectFile(szPath, psError);
    if (!file) {
        return gfx::Result::InvalidData;
    }
    ppEffect->reset(new Effect(*pDevice, std::move(*file)));
    return gfx::Result::Ok;
}

// The maps hold views of names and pointers to entries inside m_File, which is const so that they
// stay good. m_File must also stay declared ahead of m_Compiled, whose size is taken from it.
Effect::Effect(gfx::Device &device, EffectFile file)
    : m_Device(device), m_File(std::move(file)), m_pConstants(new gfx::Constants),
      m_Compiled(m_File.techniques.size()) {
    for (const Parameter &parameter : m_File.parameters) {
        m_ParametersByName[parameter.sName] = &parameter;
        // Slots are added in the order of m_File.parameters, so one index serves both lists. A
        // texture has no type and keeps iConstant at -1.
        Slot &slot = m_Slots.emplace_back();
        if (parameter.type) {
            slot.iConstant =
                m_pConstants->Add(parameter.sName, *parameter.type, parameter.iElements);
            m_pConstants->Set(slot.iConstant, parameter.defaults);
        }
    }
    for (const Technique &technique : m_File.techniques) {
        m_TechniquesByName.emplace(technique.sName, &technique);
    }
}

ParameterHandle Effect::GetParameterByName(const char *szName) const {
    // A string_view must not be made from a null pointer.
    const auto itFound = m_ParametersByName.find(szName ? szName : "");
    return itFound != m_ParametersByName.end() ? itFound->second : nullptr;
}

TechniqueHandle Effect::GetTechniqueByName(const char *szName) const {
    const auto itFound = m_TechniquesByName.find(szName ? szName : "");
    return itFound != m_TechniquesByName.end() ? itFound->second : nullptr;
}

// Null unless it is a parameter of this effect and of that kind.
ParameterHandle Effect::Resolve(ParameterKey key, Kind kind) const {
    // A name, when given, is used instead of the handle. Either way the result must pass the
    // ownership test before its type is read, since it may be null or come from another effect.
    const ParameterHandle hParameter = key.szName ? GetParameterByName(key.szName) : key.hParameter;
    if (!IsHandleInto(m_File.parameters, hParameter)) {
        return nullptr;
    }
    if (!hParameter->type) {
        return kind == Kind::Texture ? hParameter : nullptr;
    }
    // Every type that is not one of the two matrix types counts as Numbers, so SetFloatArray on a
    // float4x4 gets null here and answers false.
    return kind == (IsMatrix(*hParameter->type) ? Kind::Matrix : Kind::Numbers) ? hParameter
                                                                                : nullptr;
}

int Effect::GetConstant(ParameterHandle hParameter) const {
    return m_Slots[IndexIn(m_File.parameters, hParameter)].iConstant;
}

bool Effect::SetBool(ParameterKey key, bool bValue) {
    return SetFloat(key, bValue ? 1.0f : 0.0f);
}

bool Effect::SetInt(ParameterKey key, int iValue) {
    // A float holds whole numbers exactly up to 16777216; beyond that some are rounded, so
    // 16777217 is stored as 16777216.
    return SetFloat(key, static_cast<float>(iValue));
}

bool Effect::SetFloat(ParameterKey key, float fValue) {
    return SetFloatArray(key, {&fValue, 1});
}

bool Effect::SetBoolArray(ParameterKey key, std::span<const bool> values) {
    const ParameterHandle hParameter = Resolve(key, Kind::Numbers);
    for (size_t uIndex = 0; hParameter && uIndex < values.size(); ++uIndex) {
        m_pConstants->Set(GetConstant(hParameter), std::array{values[uIndex] ? 1.0f : 0.0f},
                          uIndex);
    }
    return hParameter;
}

bool Effect::SetFloatArray(ParameterKey key, std::span<const float> values) {
    const ParameterHandle hParameter = Resolve(key, Kind::Numbers);
    if (hParameter) {
        m_pConstants->Set(GetConstant(hParameter), values);
    }
    return hParameter;
}

bool Effect::SetValue(ParameterKey key, const void *pFloats, size_t uBytes) {
    const ParameterHandle hParameter = Resolve(key, Kind::Numbers);
    // The size is checked before the memory is read. A float3 array of 2 takes up to 3 * 2 * 4 =
    // 24 bytes. Bytes after the last whole float are left out, so 14 bytes give 3 floats.
    return hParameter && uBytes <= static_cast<size_t>(hParameter->GetBytes()) &&
           SetFloatArray(hParameter, {static_cast<const float *>(pFloats), uBytes / sizeof(float)});
}

bool Effect::SetVector(ParameterKey key, const plat::Vec4 &vValue) {
    return SetVectorArray(key, {&vValue, 1});
}

bool Effect::SetVectorArray(ParameterKey key, std::span<const plat::Vec4> values) {
    const ParameterHandle hParameter = Resolve(key, Kind::Numbers);
    if (!HasElements(hParameter, values.size())) {
        return false;
    }
    // Elements lie packed, without padding to four: in a float3 array, element 2 starts at float
    // 6, and w is dropped.
    const size_t uComponents = gfx::CountComponents(*hParameter->type);
    for (size_t uElement = 0; uElement < values.size(); ++uElement) {
        const plat::Vec4 &v = values[uElement];
        const float components[] = {v.x, v.y, v.z, v.w};
        m_pConstants->Set(GetConstant(hParameter), {components, uComponents},
                          uElement * uComponents);
    }
    return true;
}

bool Effect::GetVectorArray(ParameterKey key, std::span<plat::Vec4> values) const {
    const ParameterHandle hParameter = Resolve(key, Kind::Numbers);
    if (!HasElements(hParameter, values.size())) {
        return false;
    }
    const size_t uComponents = gfx::CountComponents(*hParameter->type);
    const std::vector<float> &stored = m_pConstants->GetAll()[GetConstant(hParameter)].values;
    for (size_t uElement = 0; uElement < values.size(); ++uElement) {
        // Components that the type lacks read as 0, so a float2 of 0.5 and 0.25 comes back as
        // (0.5, 0.25, 0, 0).
        float components[4] = {};
        std::copy_n(&stored[uElement * uComponents], uComponents, components);
        values[uElement] = {components[0], components[1], components[2], components[3]};
    }
    return true;
}

bool Effect::SetMatrix(ParameterKey key, const plat::Mat4 &matValue) {
    return SetMatrixArray(key, {&matValue, 1});
}

bool Effect::SetMatrixArray(ParameterKey key, std::span<const plat::Mat4> values) {
    const ParameterHandle hParameter = Resolve(key, Kind::Matrix);
    if (!HasElements(hParameter, values.size())) {
        return false;
    }
    for (size_t uElement = 0; uElement < values.size(); ++uElement) {
        m_pConstants->SetMatrix(GetConstant(hParameter), values[uElement], uElement);
    }
    return true;
}

bool Effect::SetTexture(ParameterKey key, gfx::Texture *pTexture) {
    const ParameterHandle hParameter = Resolve(key, Kind::Texture);
    if (hParameter) {
        Slot &slot = m_Slots[IndexIn(m_File.parameters, hParameter)];
        slot.pTexture = pTexture;
        slot.bTextureChanged = true;
    }
    return hParameter;
}

gfx::Result Effect::OnLostDevice() {
    for (Slot &slot : m_Slots) {
        // Other textures stay set. A parameter cleared here holds null until the caller sets it
        // again, as OnResetDevice does not bring it back.
        if (slot.pTexture && slot.pTexture->BlocksReset()) {
            slot.pTexture = nullptr;
        }
    }
    return gfx::Result::Ok;
}

} // namespace fx
