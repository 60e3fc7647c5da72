/*
 * Stands in for the fixed-function pipeline with a single shader program that is steered by
 * constants. DescribeFixedFunction supplies its code, samplers and constants, and
 * UpdateFixedFunction fills the constants from the device state, which has to happen before a draw
 * uses them. Each texture stage becomes two combiners, one for color and one for alpha, and the
 * shader feeds the result of stage 0 into stage 1.
 */
#include "platform/gfx/FixedFunction.h"

#include <algorithm>

namespace gfx {

namespace {

// In the order in which DescribeFixedFunction adds them.
enum FixedConstant { TRANSFORM, ON_SCREEN, COLOR_COMBINERS, ALPHA_COMBINERS };

constexpr int COMBINER_COMPONENTS = 3;

// The uniforms mTransform and bOnScreen are declared through the constants, so their names must
// match those in DescribeFixedFunction.
constexpr const char *VERTEX_CODE = R"(
px_varying vec4 v_Diffuse;
px_varying vec2 v_TexCoord;
void px_main() {
    gl_Position = bOnScreen ? px_ScreenToClip(in_PositionT)
                            : px_TransformPoint(in_Position, mTransform);
    v_Diffuse = in_Diffuse;
    v_TexCoord = in_TexCoord;
}
)";

// A combiner is (StageOp, StageArg, StageArg).
constexpr const char *FRAGMENT_CODE = R"(
px_varying vec4 v_Diffuse;
px_varying vec2 v_TexCoord;
vec4 Argument(float arg, vec4 texel, vec4 current) {
    return arg == 0.0 ? texel : arg == 1.0 ? v_Diffuse : current;
}
vec4 Combine(vec3 combiner, vec4 texel, vec4 current) {
    vec4 a = Argument(combiner.y, texel, current);
    vec4 b = Argument(combiner.z, texel, current);
    float op = combiner.x;
    return op == 0.0 ? current : op == 1.0 ? a : op == 2.0 ? b :
           op == 3.0 ? a * b : op == 4.0 ? a * b * 2.0 : a + b;
}
vec4 Stage(vec3 color, vec3 alpha, vec4 texel, vec4 current) {
    return min(vec4(Combine(color, texel, current).rgb, Combine(alpha, texel, current).a), 1.0);
}
void px_main() {
    px_Color0 = Stage(vColor[0], vAlpha[0], texture(sStage0, v_TexCoord), v_Diffuse);
    px_Color0 = Stage(vColor[1], vAlpha[1], texture(sStage1, v_TexCoord), px_Color0);
}
)";

// An argument that the operation does not use is ignored: SelectArg1 with Texture as its second
// argument reads no texture.
bool ReadsTexture(const Combiner &combiner) {
    return (combiner.op != StageOp::SelectArg2 && combiner.arg1 == StageArg::Texture) ||
           (combiner.op != StageOp::SelectArg1 && combiner.arg2 == StageArg::Texture);
}

void SetCombiner(Constants &constants, FixedConstant constant, int iStage, Combiner combiner,
                 bool bHasTexture) {
    // Without a texture the combiner passes on the current color instead of sampling an empty
    // unit. Texture times diffuse in stage 0 then gives plain diffuse.
    if (!bHasTexture && ReadsTexture(combiner)) {
        combiner.op = StageOp::Disable;
    }
    // The shader compares these numbers with literals in Argument and Combine, so a change to the
    // order of StageOp or StageArg must be made there too.
    const float values[COMBINER_COMPONENTS] = {static_cast<float>(combiner.op),
                                               static_cast<float>(combiner.arg1),
                                               static_cast<float>(combiner.arg2)};
    // The offset counts floats, so stage 1 starts at 3.
    constants.Set(constant, values, iStage * COMBINER_COMPONENTS);
}

} // namespace

ProgramDesc DescribeFixedFunction() {
    ProgramDesc desc;
    desc.pVertexCode = std::make_shared<const std::string>(VERTEX_CODE);
    desc.pFragmentCode = std::make_shared<const std::string>(FRAGMENT_CODE);
    // Sampler units equal stage numbers, as UpdateFixedFunction looks up the texture of a stage
    // under the same index.
    desc.samplers = {{"sStage0", 0}, {"sStage1", 1}};
    desc.pConstants = new Constants;
    desc.pConstants->Add("mTransform", ConstantType::Float4x4);
    desc.pConstants->Add("bOnScreen", ConstantType::Bool);
    desc.pConstants->Add("vColor", ConstantType::Float3, FIXED_FUNCTION_STAGES);
    desc.pConstants->Add("vAlpha", ConstantType::Float3, FIXED_FUNCTION_STAGES);
    return desc;
}

void UpdateFixedFunction(const DeviceState &state, Constants &constants) {
    const bool bOnScreen = state.uFvf & FVF_XYZRHW;
    constants.Set(ON_SCREEN, std::array{static_cast<float>(bOnScreen)});
    // Vertices already in screen space bypass the matrix, so its old value can stay.
    if (!bOnScreen) {
        const Transforms &transforms = state.transforms;
        constants.SetMatrix(TRANSFORM,
                            transforms.matWorld * transforms.matView * transforms.matProjection);
    }

    const int iEnabled = CountEnabledStages(state);
    for (int iStage = 0; iStage < FIXED_FUNCTION_STAGES; ++iStage) {
        // Stages behind the first disabled one get the defaults, whatever was set on them: with
        // stage 0 disabled, a Modulate in stage 1 has no effect.
        const TextureStage stage = iStage < iEnabled ? state.stages[iStage] : TextureStage{};
        const bool bHasTexture = state.pTextures[iStage];
        SetCombiner(constants, COLOR_COMBINERS, iStage, stage.color, bHasTexture);
        SetCombiner(constants, ALPHA_COMBINERS, iStage, stage.alpha, bHasTexture);
    }
}

// Only the color operation ends the chain, not the alpha one. When no stage is disabled the search
// stops at the end and the count is the full MAX_TEXTURE_STAGES, which can exceed the stages the
// shader has.
int CountEnabledStages(const DeviceState &state) {
    const auto itDisabled = std::ranges::find_if(
        state.stages, [](const TextureStage &stage) { return stage.color.op == StageOp::Disable; });
    return static_cast<int>(itDisabled - state.stages.begin());
}

} // namespace gfx
