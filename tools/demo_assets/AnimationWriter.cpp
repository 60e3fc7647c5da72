/*
 * Serialises an animation into one byte string: a fixed header, then each track in turn as name,
 * rest values, three key counts, all key times and all key values. The helpers only append, so the
 * order of the calls in the encoder is the file layout.
 */
#include "tools/demo_assets/AnimationWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

template <class T>
void Append(std::string *psOut, const T &value) {
    // Copies the value's bytes as they lie in memory, so the width of T and the host's byte order
    // go straight into the file.
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    psOut->append(bytes, sizeof(T));
}

void AppendFloats(std::string *psOut, const float *pValues, size_t uCount) {
    for (size_t i = 0; i < uCount; i++) {
        Append(psOut, pValues[i]);
    }
}

void AppendVectors(std::string *psOut, const std::vector<plat::Vec3> &values, size_t uCount) {
    for (size_t i = 0; i < uCount; i++) {
        const float xyz[] = {values[i].x, values[i].y, values[i].z};
        AppendFloats(psOut, xyz, 3);
    }
}

} // namespace

std::string EncodeBinaAnimation(const strBinaAnimation &animation) {
    std::string sOut = "BINA";
    Append(&sOut, uint32_t(2));
    Append(&sOut, static_cast<uint32_t>(animation.tracks.size()));
    Append(&sOut, animation.dKeyRate);
    Append(&sOut, animation.dLength);
    for (const strBinaTrack &track : animation.tracks) {
        // The zero fill and the 127 limit leave a terminating zero: a 200-character name keeps its
        // first 127.
        char szName[128] = {};
        std::memcpy(szName, track.sNodeName.data(), std::min<size_t>(track.sNodeName.size(), 127));
        sOut.append(szName, sizeof(szName));
        const float rest[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
        AppendFloats(&sOut, rest, 10);
        // The shorter list sets the count, so neither is read past its end: 3 times with 2 values
        // give 2 keys.
        const size_t uT = std::min(track.translationTimes.size(), track.translations.size());
        const size_t uR = std::min(track.rotationTimes.size(), track.rotations.size());
        const size_t uS = std::min(track.scaleTimes.size(), track.scales.size());
        Append(&sOut, static_cast<uint32_t>(uT));
        Append(&sOut, static_cast<uint32_t>(uR));
        Append(&sOut, static_cast<uint32_t>(uS));
        AppendFloats(&sOut, track.translationTimes.data(), uT);
        AppendFloats(&sOut, track.rotationTimes.data(), uR);
        AppendFloats(&sOut, track.scaleTimes.data(), uS);
        AppendVectors(&sOut, track.translations, uT);
        for (size_t i = 0; i < uR; i++) {
            const plat::Quat &q = track.rotations[i];
            const float xyzw[] = {q.x, q.y, q.z, q.w};
            AppendFloats(&sOut, xyzw, 4);
        }
        AppendVectors(&sOut, track.scales, uS);
    }
    return sOut;
}
