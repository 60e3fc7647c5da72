// platform/fx/Effect.h: techniques and the parameters they share, loaded from an effect file
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>

#include "platform/fx/EffectFile.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Result.h"

namespace fx {

// Null stands for a name the file does not declare. Good for as long as their effect lives.
using ParameterHandle = const Parameter *;
using TechniqueHandle = const Technique *;

// A parameter given by handle or by name.
struct ParameterKey {
    ParameterKey(ParameterHandle hGiven) : hParameter(hGiven) {}
    ParameterKey(const char *szGiven) : szName(szGiven) {}

    ParameterHandle hParameter = nullptr;
    const char *szName = nullptr;
};

// Names are exact, case included. An effect must not be used after its device has gone.
class Effect : plat::NoCopy {
public:
    // InvalidCall without a device; InvalidData, with the reason in *psError, for a missing or
    // faulty file. No shader is compiled yet.
    static gfx::Result CreateFromFile(gfx::Device *pDevice, const char *szPath,
                                      std::unique_ptr<Effect> *ppEffect, std::string *psError);

    // --- Lookups. The lists are in file order, and the address of an entry is its handle.

    std::span<const Parameter> GetParameters() const { return m_File.parameters; }
    std::span<const Technique> GetTechniques() const { return m_File.techniques; }
    ParameterHandle GetParameterByName(const char *szName) const;
    TechniqueHandle GetTechniqueByName(const char *szName) const;

    // Whether all its passes compile. The first call compiles them and logs what goes wrong.
    bool ValidateTechnique(TechniqueHandle hTechnique);

    // The first valid one after hAfter, or from the start when that is null; null if none is.
    TechniqueHandle FindNextValidTechnique(TechniqueHandle hAfter);

    // --- Values. A setter answers false and changes nothing when the effect has no such
    // parameter or it is of another kind: numbers, matrices and textures do not mix. Bools, ints
    // and floats convert into each other. A single value goes to the first element of an array.

    bool SetBool(ParameterKey key, bool bValue);
    bool SetInt(ParameterKey key, int iValue);
    bool SetFloat(ParameterKey key, float fValue);

    // These fill component after component and drop what does not fit.
    bool SetBoolArray(ParameterKey key, std::span<const bool> values);
    bool SetFloatArray(ParameterKey key, std::span<const float> values);
    // Packed floats from any memory, such as an array of Vec3; false when they do not fit.
    bool SetValue(ParameterKey key, const void *pFloats, size_t uBytes);

    // One vector or matrix for each element, cut to the parameter's type. False when there are
    // more than it has elements.
    bool SetVector(ParameterKey key, const plat::Vec4 &vValue);
    bool SetVectorArray(ParameterKey key, std::span<const plat::Vec4> values);
    bool GetVectorArray(ParameterKey key, std::span<plat::Vec4> values) const;
    bool SetMatrix(ParameterKey key, const plat::Mat4 &matValue);
    bool SetMatrixArray(ParameterKey key, std::span<const plat::Mat4> values);

    // The effect keeps a share of it.
    bool SetTexture(ParameterKey key, gfx::Texture *pTexture);

    // --- Drawing: SetTechnique, Begin, for each pass BeginPass, draws and EndPass, then End.
    // A call out of order answers false and is reported to the device.

    // False, and the technique stays, for null and for one that is not valid.
    bool SetTechnique(TechniqueHandle hTechnique);

    // Returns the number of passes, 0 on failure. End restores the render states, sampler states
    // and textures that the passes assign to what they are now, and leaves all others alone.
    int Begin();
    bool BeginPass(int iPass);
    // Binds the textures set since the pass began. Other values reach the next draw anyway.
    void CommitChanges();
    bool EndPass();
    bool End();

    // --- Around a reset of the device

    // Lets go of the render targets among its textures.
    gfx::Result OnLostDevice();
    // Nothing of an effect is destroyed by a reset, so there is nothing to rebuild.
    gfx::Result OnResetDevice() { return gfx::Result::Ok; }

private:
    // One for each parameter.
    struct Slot {
        int iConstant = -1;
        gfx::Ref<gfx::Texture> pTexture;
        bool bTextureChanged = false;
    };

    struct CompiledPass {
        gfx::Ref<gfx::Program> pProgram;
        std::vector<const Sampler *> samplers; // only those the program reads
    };

    // One for each technique; it has no passes when it is not valid.
    struct CompiledTechnique {
        bool bTried = false;
        std::vector<CompiledPass> passes;
    };

    enum class Kind { Numbers, Matrix, Texture };

    Effect(gfx::Device &device, EffectFile file);

    const std::string &GetPath() const { return m_File.paths.front(); }

    ParameterHandle Resolve(ParameterKey key, Kind kind) const;
    int GetConstant(ParameterHandle hParameter) const;

    std::vector<CompiledPass> Compile(const Technique &technique) const;
    void LogCompileError(const Technique &technique, const std::string &sLog) const;
    const std::vector<CompiledPass> &GetBegunPasses() const;
    void RestoreStates();
    bool Refuse(const char *szFault);

    gfx::Device &m_Device;
    const EffectFile m_File;
    std::unordered_map<std::string_view, ParameterHandle> m_ParametersByName;
    std::unordered_map<std::string_view, TechniqueHandle> m_TechniquesByName;
    const gfx::Ref<gfx::Constants> m_pConstants;
    std::vector<Slot> m_Slots;
    std::vector<CompiledTechnique> m_Compiled;

    TechniqueHandle m_hTechnique = nullptr;
    TechniqueHandle m_hBegun = nullptr;
    const CompiledPass *m_pOpenPass = nullptr;

    gfx::RenderStates m_SavedRender;
    std::array<gfx::SamplerStates, gfx::MAX_SAMPLERS> m_SavedSamplers;
    std::array<gfx::Ref<gfx::Texture>, gfx::MAX_SAMPLERS> m_pSavedTextures;
};

} // namespace fx
