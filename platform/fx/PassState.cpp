/*
 * Turns the name and value of a render state into an assignment that can be applied and taken
 * back. A table ties each name to the words allowed as its value and to two functions, one that
 * sets the field and one that copies it. Parse uses the row once and keeps only the value and the
 * copy function, so Apply and Restore need no further lookup.
 */
#include "platform/fx/PassState.h"

#include <algorithm>

#include "platform/fx/Words.h"

namespace fx {

namespace {

using gfx::RenderStates;

// Each list is in the order of its enum.
constexpr std::string_view BOOLS[] = {"false", "true"};
// The position found here is cast straight to the enum: "LessEqual" gives 3. Moving a word changes
// its meaning without an error from the compiler.
constexpr std::string_view COMPARES[] = {"Never",   "Less",     "Equal",        "LessEqual",
                                         "Greater", "NotEqual", "GreaterEqual", "Always"};
constexpr std::string_view CULLS[] = {"None", "Clockwise", "CounterClockwise"};
constexpr std::string_view FILLS[] = {"Solid", "Wireframe"};
constexpr std::string_view BLENDS[] = {"Zero",      "One",         "SrcColor",  "InvSrcColor",
                                       "SrcAlpha",  "InvSrcAlpha", "DestAlpha", "InvDestAlpha",
                                       "DestColor", "InvDestColor"};
constexpr std::string_view BLEND_OPS[] = {"Add", "Subtract", "RevSubtract", "Min", "Max"};

constexpr int MAX_ALPHA_REF = 255;

struct Field {
    std::string_view sName;
    std::span<const std::string_view> valueNames; // none: the value is an alpha
    void (*pfnSet)(RenderStates &states, int iValue);
    void (*pfnCopy)(const RenderStates &from, RenderStates &to);
};

// The member is a template argument, so the lambdas capture nothing and convert to the plain
// function pointers of Field.
template <auto pMember>
constexpr Field MakeField(std::string_view sName, std::span<const std::string_view> valueNames) {
    return {sName, valueNames,
            [](RenderStates &states, int iValue) {
                states.*pMember = static_cast<std::decay_t<decltype(states.*pMember)>>(iValue);
            },
            [](const RenderStates &from, RenderStates &to) { to.*pMember = from.*pMember; }};
}

constexpr Field FIELDS[] = {
    MakeField<&RenderStates::bZEnable>("ZEnable", BOOLS),
    MakeField<&RenderStates::bZWriteEnable>("ZWriteEnable", BOOLS),
    MakeField<&RenderStates::zFunc>("ZFunc", COMPARES),
    MakeField<&RenderStates::cullMode>("CullMode", CULLS),
    MakeField<&RenderStates::fillMode>("FillMode", FILLS),
    MakeField<&RenderStates::bAlphaBlendEnable>("AlphaBlendEnable", BOOLS),
    MakeField<&RenderStates::srcBlend>("SrcBlend", BLENDS),
    MakeField<&RenderStates::destBlend>("DestBlend", BLENDS),
    MakeField<&RenderStates::blendOp>("BlendOp", BLEND_OPS),
    MakeField<&RenderStates::bAlphaTestEnable>("AlphaTestEnable", BOOLS),
    MakeField<&RenderStates::alphaFunc>("AlphaFunc", COMPARES),
    MakeField<&RenderStates::uAlphaRef>("AlphaRef", {}),
};

} // namespace

// Names and values must match exactly, including their case.
std::optional<PassState> PassState::Parse(std::string_view sName, std::string_view sValue) {
    const Field *pField = std::ranges::find(FIELDS, sName, &Field::sName);
    if (pField == std::end(FIELDS)) {
        return std::nullopt;
    }
    // "SrcBlend" with "One" gives 1, the place of "One" in BLENDS. "AlphaRef" has no words and
    // takes a number, so "255" passes and "256" yields nothing.
    const std::optional<int> iValue = pField->valueNames.empty()
                                          ? ToInt(sValue, 0, MAX_ALPHA_REF)
                                          : FindWord(sValue, pField->valueNames);
    if (!iValue) {
        return std::nullopt;
    }

    // Only the field named by sName counts in m_Value. The others hold defaults, which the copy
    // function leaves out.
    PassState state;
    pField->pfnSet(state.m_Value, *iValue);
    state.m_pfnCopy = pField->pfnCopy;
    return state;
}

} // namespace fx
