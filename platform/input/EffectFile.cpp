/*
 * Turns effect files into EffectDesc lists and back. Reading goes from the whole file through
 * ParseEffects, which peels chunks off a string_view with TakeChunk, to ParseEffect and then
 * IsValid. Writing builds the chunks from the inside out with AppendChunk and saves the result in
 * one go. The views point into the string that holds the file, so that string must outlive the
 * parsing.
 */
#include "platform/input/EffectFile.h"

#include <algorithm>
#include <string_view>

#include "platform/os/File.h"
#include "platform/os/Log.h"

namespace plat {
namespace {

constexpr std::string_view RIFF_ID = "RIFF";
constexpr std::string_view FORM_ID = "FORC";
constexpr std::string_view EFFECT_ID = "efct";

constexpr size_t FIELD_SIZE = 4;
constexpr size_t CHUNK_HEADER_SIZE = 2 * FIELD_SIZE;
constexpr size_t EFFECT_SIZE = 8 * FIELD_SIZE;

struct Chunk {
    std::string_view id;
    std::string_view body;
};

// The one list of the fields in file order, for reading and for writing.
template <typename Desc, typename Visit>
void ForEachField(Desc &desc, Visit visit) {
    // The order of these calls is the file layout, so moving or adding a field changes reader and
    // writer together. EFFECT_SIZE counts the same eight fields.
    visit(desc.type);
    visit(desc.uDuration);
    visit(desc.iDirection);
    visit(desc.iMagnitude);
    visit(desc.iEndMagnitude);
    visit(desc.uPeriod);
    visit(desc.uAttackTime);
    visit(desc.uFadeTime);
}

// Needs at least FIELD_SIZE bytes in *pBytes, which callers check beforehand, and moves the view
// past them. The bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
uint32_t TakeField(std::string_view *pBytes) {
    uint32_t uValue = 0;
    for (size_t i = 0; i < FIELD_SIZE; ++i) {
        // Without the cast to uint8_t a byte from 0x80 up could be sign-extended and set all the
        // higher bits.
        uValue |= uint32_t{static_cast<uint8_t>((*pBytes)[i])} << (8 * i);
    }
    pBytes->remove_prefix(FIELD_SIZE);
    return uValue;
}

void AppendField(std::string *psBytes, uint32_t uValue) {
    for (size_t i = 0; i < FIELD_SIZE; ++i) {
        psBytes->push_back(static_cast<char>(uValue >> (8 * i)));
    }
}

// Nothing when the chunk does not fit the bytes that are left.
std::optional<Chunk> TakeChunk(std::string_view *pBytes) {
    if (pBytes->size() < CHUNK_HEADER_SIZE) {
        return std::nullopt;
    }
    const std::string_view id = pBytes->substr(0, FIELD_SIZE);
    pBytes->remove_prefix(FIELD_SIZE);
    const size_t uSize = TakeField(pBytes);
    if (uSize > pBytes->size()) {
        return std::nullopt;
    }
    const Chunk chunk{id, pBytes->substr(0, uSize)};
    // The size leaves out the pad byte: a body of 5 bytes takes up 6. The minimum accepts a last
    // chunk whose pad byte is absent, where remove_prefix must not go past the end.
    pBytes->remove_prefix(std::min(uSize + uSize % 2, pBytes->size()));
    return chunk;
}

void AppendChunk(std::string *psBytes, const Chunk &chunk) {
    *psBytes += chunk.id;
    // No pad byte is written, as the bodies made here are multiples of 4 bytes: 32 for an effect,
    // and 4 + 40 * n for a form with n effects.
    AppendField(psBytes, static_cast<uint32_t>(chunk.body.size()));
    *psBytes += chunk.body;
}

// The comparisons rely on the order of ForceType: the waves must stay together from Sine to
// SawtoothDown, and Constant and Friction must stay the first and last values.
bool IsValid(const EffectDesc &desc) {
    const auto isForce = [](int32_t iForce) { return iForce >= -FORCE_MAX && iForce <= FORCE_MAX; };
    const bool bKnownType = desc.type >= ForceType::Constant && desc.type <= ForceType::Friction;
    const bool bWave = desc.type >= ForceType::Sine && desc.type <= ForceType::SawtoothDown;
    return bKnownType && desc.iDirection >= 0 && desc.iDirection < FORCE_FULL_TURN &&
           isForce(desc.iMagnitude) && isForce(desc.iEndMagnitude) && (!bWave || desc.uPeriod > 0);
}

EffectDesc ParseEffect(std::string_view body) {
    EffectDesc desc;
    // The view is captured by reference, so each visit continues where the last one stopped. The
    // cast restores signed values: 0xFFFFD8F0 becomes -10000.
    ForEachField(desc, [&body]<typename Field>(Field &field) {
        field = static_cast<Field>(TakeField(&body));
    });
    return desc;
}

// Returns what is wrong with the file, or null.
const char *ParseEffects(std::string_view bytes, std::vector<EffectDesc> *pEffects) {
    const std::optional<Chunk> riff = TakeChunk(&bytes);
    // Bytes left over after the RIFF chunk mean that its size does not match the file.
    if (!riff || riff->id != RIFF_ID || !riff->body.starts_with(FORM_ID) || !bytes.empty()) {
        return "its header is wrong or does not match its size";
    }

    for (std::string_view rest = riff->body.substr(FORM_ID.size()); !rest.empty();) {
        const std::optional<Chunk> chunk = TakeChunk(&rest);
        if (!chunk) {
            return "a chunk runs past its end";
        }
        if (chunk->id != EFFECT_ID) {
            continue;
        }
        if (chunk->body.size() < EFFECT_SIZE) {
            return "an effect is cut short";
        }
        pEffects->push_back(ParseEffect(chunk->body));
        // The effect is already in the list when it is checked. That is harmless because
        // ReadEffectFile drops the whole list when any problem is returned.
        if (!IsValid(pEffects->back())) {
            return "an effect has a value out of range";
        }
    }
    return nullptr;
}

} // namespace

std::vector<EffectDesc> ReadEffectFile(const char *szPath) {
    const std::optional<std::string> bytes = ReadWholeFile(szPath);
    std::vector<EffectDesc> effects;
    if (const char *szProblem = bytes ? ParseEffects(*bytes, &effects) : "it cannot be read") {
        Log("Force-feedback file \"%s\" skipped: %s", szPath, szProblem);
        return {};
    }
    return effects;
}

bool WriteEffectFile(const char *szPath, std::span<const EffectDesc> effects) {
    std::string sForm(FORM_ID);
    for (const EffectDesc &desc : effects) {
        std::string sBody;
        ForEachField(desc,
                     [&sBody](auto field) { AppendField(&sBody, static_cast<uint32_t>(field)); });
        AppendChunk(&sForm, {EFFECT_ID, sBody});
    }
    std::string sFile;
    AppendChunk(&sFile, {RIFF_ID, sForm});
    return SaveFile(szPath,
                    [&sFile](FILE *pFile) { std::fwrite(sFile.data(), 1, sFile.size(), pFile); });
}

} // namespace plat
