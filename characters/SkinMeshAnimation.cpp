/*
 * Loads key-frame animations from a binary format and turns a time into a pose. Loading ties each
 * track to a link field found by node name regardless of case, so tracks for the same node, even
 * in different animations, write to one shared field. Sampling wraps or clamps the time, finds the
 * surrounding keys and writes the blended result into those fields, where it stays until the next
 * sampling or reset. A caller must therefore use the pose before sampling again, and the fields
 * must outlive any track that is still sampled.
 */
#include "characters/SkinMeshAnimation.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "platform/os/Ascii.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/Text.h"

ESkinMeshAnimation g_SkinMeshAnimation;

namespace {

// Takes little-endian values from the front of a file; every read checks what is left.
class BinaReader {
public:
    explicit BinaReader(std::span<const char> bytes) : m_Bytes(bytes) {}

    // A read that does not fit copies nothing and leaves the position where it was, but marks the
    // reader as failed for good, so a caller can run many reads and ask HasFailed once.
    bool Read(void *pOut, size_t uSize) {
        if (uSize > GetRemaining()) {
            m_bFailed = true;
            return false;
        }
        std::memcpy(pOut, m_Bytes.data() + m_uNext, uSize);
        m_uNext += uSize;
        return true;
    }
    template <class T>
    bool ReadArray(std::vector<T> *pValues, uint32_t uCount) {
        // The product is taken in 64 bits: a count of 2^30 floats makes 2^32 bytes, which would
        // wrap to 0 in 32 bits and pass. Checking before the resize also keeps a damaged count
        // from causing a huge allocation.
        if (uint64_t(uCount) * sizeof(T) > GetRemaining()) {
            m_bFailed = true;
            return false;
        }
        pValues->resize(uCount);
        return uCount == 0 || Read(pValues->data(), uCount * sizeof(T));
    }
    size_t GetRemaining() const { return m_Bytes.size() - m_uNext; }
    bool HasFailed() const { return m_bFailed; }

private:
    // Only a view, so the file's bytes must outlive the reader.
    std::span<const char> m_Bytes;
    size_t m_uNext = 0;
    bool m_bFailed = false;
};

// Key lists are copied from the file straight into vectors of these types, so their sizes in
// memory must equal those in the file.
static_assert(sizeof(plat::Vec3) == 12 && sizeof(plat::Quat) == 16);

void ResetAnimation(strSkinMeshAnimation *pAnimation) {
    pAnimation->tracks.clear();
    pAnimation->dSpeed = 1.0;
    pAnimation->fPitch = pAnimation->fYaw = pAnimation->fRoll = 0.0f;
    pAnimation->dKeyRate = 0.0;
    pAnimation->dLength = 0.0;
    pAnimation->iKeyBytes = 0;
}

void TrackAllocations(bool bAdd) {
    static constexpr const char *ADDED[] = {"tNodeAnim",    "p_fTimeTranslation", "p_fTimeRotation",
                                            "p_fTimeScale", "vTranslation",       "qRotation",
                                            "vScale"};
    static constexpr const char *REMOVED[] = {"tNodeAnim",  "fTimeTranslation", "fTimeRotation",
                                              "fTimeScale", "vTranslation",     "qRotation",
                                              "vScale"};
    for (const char *szTag : bAdd ? ADDED : REMOVED) {
        bAdd ? g_Debug.AddAllocation(szTag) : g_Debug.RemoveAllocation(szTag);
    }
}

// The three counts come before all lists, then the three time lists, then the three value lists.
// Each count sizes both a time list and its value list, so an index valid in one is valid in the
// other.
bool ReadTrack(BinaReader &reader, tNodeAnim *pTrack) {
    uint32_t uCounts[3];
    if (!reader.Read(pTrack->szNodeName, MAX_SKIN_ANIMATION_NAME)) {
        return false;
    }
    // The file may fill the whole name field, and later lookups read it as a terminated string.
    pTrack->szNodeName[MAX_SKIN_ANIMATION_NAME - 1] = '\0';
    if (!reader.Read(&pTrack->vRestTranslation, 12) || !reader.Read(&pTrack->qRestRotation, 16) ||
        !reader.Read(&pTrack->vRestScale, 12) || !reader.Read(uCounts, sizeof(uCounts))) {
        return false;
    }
    return reader.ReadArray(&pTrack->fTimeTranslation, uCounts[0]) &&
           reader.ReadArray(&pTrack->fTimeRotation, uCounts[1]) &&
           reader.ReadArray(&pTrack->fTimeScale, uCounts[2]) &&
           reader.ReadArray(&pTrack->vTranslation, uCounts[0]) &&
           reader.ReadArray(&pTrack->qRotation, uCounts[1]) &&
           reader.ReadArray(&pTrack->vScale, uCounts[2]);
}

// A translation or scale key takes 4 bytes of time and 12 of vector, a rotation key 4 and 16; ten
// rotation keys make 200.
int KeyBytes(const tNodeAnim &track) {
    return static_cast<int>(track.fTimeTranslation.size() * 16 + track.fTimeRotation.size() * 20 +
                            track.fTimeScale.size() * 16);
}

// The interval (i, j) of the key list around the key time k, following the estimated-index
// search: found from an index guessed from even spacing, then walked.
struct KeyPair {
    // The defaults stand for the first key held unblended; weight 0 gives key i and weight 1 gives
    // key j.
    uint32_t i = 0;
    uint32_t j = 0;
    float fWeight = 0.0f;
};

// The pair from key i: the next key, or i itself at the end, and the weight of k between them.
KeyPair PairFrom(const std::vector<float> &times, uint32_t i, float k) {
    KeyPair pair;
    pair.i = i;
    pair.j = std::min(i + 1, static_cast<uint32_t>(times.size()) - 1);
    const float fGap = times[pair.j] - times[pair.i];
    // With times 0, 10, 20 and k = 14, key 1 gives (14 - 10) / 10 = 0.4. The last key and two keys
    // at the same time would divide by zero, so they take weight 0.
    pair.fWeight = pair.i == pair.j || fGap == 0.0f ? 0.0f : (k - times[pair.i]) / fGap;
    return pair;
}

// Needs at least one key. Times 0, 1, 2, 10 and k = 1.5 give the fraction 0.15 and the guess 0;
// interval 0 to 1 does not hold k, so the walk steps up to key 1, whose interval 1 to 2 does.
KeyPair FindKeys(const std::vector<float> &times, float k) {
    const auto c = static_cast<int>(times.size());
    const float fFirst = times.front();
    const float fSpan = times.back() - fFirst;
    // A key time before the first key holds the first key.
    if (!(k >= fFirst)) {
        // The negated test also sends a NaN here, which would otherwise match no interval but the
        // last.
        return {};
    }
    const float fFraction = fSpan != 0.0f ? (k - fFirst) / fSpan : 0.0f;
    int i = std::clamp(plat::TruncateToInt(double(fFraction) * (c - 1)), 0, c - 1);
    const int iStep = times[i] < k ? 1 : -1;
    // The last key matches whatever k is, so a time past the end holds it and an upward walk
    // cannot run off the list.
    const auto Matches = [&](int iAt) {
        const int j = std::min(iAt + 1, c - 1);
        return iAt == j || (times[iAt] <= k && k <= times[j]);
    };
    while (i >= 0 && i < c && !Matches(i)) {
        i += iStep;
    }
    if (i < 0 || i >= c) {
        // Reached only when times out of order let the downward walk pass key 0. The scan must
        // end, since the last key matches.
        for (i = 0; !Matches(i); i++) {
        }
    }
    return PairFrom(times, static_cast<uint32_t>(i), k);
}

// The interval found in the last frame usually holds the key time again. When k lies strictly
// inside it, no other interval holds k and the search would find the same one; otherwise the
// search runs and its answer is kept for the next frame.
KeyPair FindKeysNear(const std::vector<float> &times, float k, uint32_t *puLast) {
    if (times.size() == 1) {
        return {}; // what the search finds for a single key, whatever the time
    }
    const uint32_t uLast = *puLast;
    // The remembered index is only a guess: it may come from another animation with as many
    // tracks. The bounds test and the two comparisons prove it before it is used.
    if (uLast + 1 < times.size() && times[uLast] < k && k < times[uLast + 1]) {
        return PairFrom(times, uLast, k);
    }
    const KeyPair pair = FindKeys(times, k);
    *puLast = pair.i;
    return pair;
}

// A track without keys of this kind yields vNone, which Sample gives as zero for translation and
// one for scale.
plat::Vec3 SampleVectors(const std::vector<float> &times, const std::vector<plat::Vec3> &values,
                         float k, const plat::Vec3 &vNone, uint32_t *puLast) {
    if (times.empty()) {
        return vNone;
    }
    const KeyPair pair = FindKeysNear(times, k, puLast);
    return plat::Lerp(values[pair.i], values[pair.j], pair.fWeight);
}

plat::Quat SampleRotations(const std::vector<float> &times, const std::vector<plat::Quat> &values,
                           float k, uint32_t *puLast) {
    if (times.empty()) {
        return {};
    }
    const KeyPair pair = FindKeysNear(times, k, puLast);
    return plat::QuatSlerp(values[pair.i], values[pair.j], pair.fWeight);
}

// Sets the matrix along with the three parts, because readers may take either. The sampling number
// stays as it was.
void SetRest(strLinkField *pField) {
    pField->vTranslation = {};
    pField->qRotation = {};
    pField->vScale = {1.0f, 1.0f, 1.0f};
    pField->mLocal = plat::Mat4();
}

} // namespace

ESkinMeshAnimation::~ESkinMeshAnimation() {
    // At exit the tracker may be gone already, so this frees without it.
    while (m_pLinkFields) {
        // The assignment takes pNext out of the head before deleting the old head, so each field
        // dies with no successor and the deletion does not recurse.
        m_pLinkFields = std::move(m_pLinkFields->pNext);
    }
}

// A null path or an unreadable file returns false but still leaves the animation emptied.
bool ESkinMeshAnimation::Load_Animation_From_Bin_File(const char *szPath,
                                                      strSkinMeshAnimation *pAnimation) {
    if (!pAnimation) {
        return false;
    }
    ResetAnimation(pAnimation);
    if (!szPath) {
        return false;
    }
    const std::optional<std::string> file = plat::ReadWholeFile(szPath);
    if (!file) {
        return false;
    }
    return LoadFromMemory(std::span(*file), szPath, pAnimation);
}

// Expects the tag, version, track count, key rate, length and then the tracks. The animation must
// not be null. Its old keys and name are dropped first, so a name has to be set after loading, and
// a failure leaves it without tracks.
bool ESkinMeshAnimation::LoadFromMemory(std::span<const char> file, const char *szName,
                                        strSkinMeshAnimation *pAnimation) {
    FreeKeys(pAnimation);
    ResetAnimation(pAnimation);
    BinaReader reader(file);
    char magic[4];
    if (!reader.Read(magic, 4) || CompareNoCase(std::string_view(magic, 4), "BINA") != 0) {
        g_Console.Printf("ERROR in ESkinMeshAnimation::Load_Animation_From_Bin_File(): File is not "
                         "BIN animation!, AnimFile=%s",
                         szName);
        return false;
    }
    uint32_t uVersion = 0;
    if (!reader.Read(&uVersion, 4) || uVersion != BINA_VERSION) {
        g_Console.Printf("ERROR in ESkinMeshAnimation::Load_Animation_From_Bin_File(): Wrong "
                         "version of file format!, AnimFile=%s",
                         szName);
        return false;
    }
    uint32_t uTracks = 0;
    if (!reader.Read(&uTracks, 4)) {
        return false;
    }
    // No tracks counts as success, with rate and length left at zero.
    if (uTracks == 0) {
        return true;
    }
    // Tracks are gathered here and moved over at the end, so the animation never holds a half-read
    // set.
    std::vector<tNodeAnim> tracks;
    // A count that the file could not hold is refused before anything is allocated for it.
    const bool bFits = uTracks <= reader.GetRemaining() / BINA_TRACK_HEADER_BYTES;
    if (bFits && reader.Read(&pAnimation->dKeyRate, 8) && reader.Read(&pAnimation->dLength, 8)) {
        tracks.resize(uTracks);
        for (tNodeAnim &track : tracks) {
            if (!ReadTrack(reader, &track)) {
                break;
            }
        }
    }
    // A rate or length that is NaN or infinite would spoil the time arithmetic in Sample, so it is
    // refused like a file cut short.
    if (!bFits || reader.HasFailed() || !std::isfinite(pAnimation->dKeyRate) ||
        !std::isfinite(pAnimation->dLength)) {
        g_Console.Printf("ERROR in ESkinMeshAnimation::Load_Animation_From_Bin_File(): File is "
                         "damaged, it ends before its keys!, AnimFile=%s",
                         szName);
        ResetAnimation(pAnimation);
        return false;
    }
    // Fields are looked up only once the whole file has been read, so a damaged one adds none to
    // the shared list.
    for (tNodeAnim &track : tracks) {
        track.pLinkField = GetLinkField(track.szNodeName);
        pAnimation->iKeyBytes += KeyBytes(track);
        TrackAllocations(true);
    }
    pAnimation->tracks = std::move(tracks);
    return true;
}

// The link fields stay, since other animations may have tracks tied to them.
void ESkinMeshAnimation::FreeKeys(strSkinMeshAnimation *pAnimation) {
    if (!pAnimation) {
        return;
    }
    for (size_t i = 0; i < pAnimation->tracks.size(); i++) {
        TrackAllocations(false);
    }
    pAnimation->tracks.clear();
    pAnimation->szName[0] = '\0';
}

strLinkField *ESkinMeshAnimation::FindLinkField(const char *szNodeName) const {
    if (!szNodeName) {
        return nullptr;
    }
    const auto itFound = m_LinkFieldsByName.find(plat::FoldCase(szNodeName));
    return itFound != m_LinkFieldsByName.end() ? itFound->second : nullptr;
}

// Creates the field on first request. Each one is allocated on its own, so the pointer stays valid
// as the list grows, until FreeLinkFields or the destructor.
strLinkField *ESkinMeshAnimation::GetLinkField(const char *szNodeName) {
    if (!szNodeName) {
        return nullptr;
    }
    if (strLinkField *pField = FindLinkField(szNodeName)) {
        return pField;
    }
    auto pField = std::make_unique<strLinkField>();
    CopyCut(pField->szName, szNodeName);
    // The old head must move behind the new field before the new field becomes the head; otherwise
    // the assignment would delete the list.
    pField->pNext = std::move(m_pLinkFields);
    m_pLinkFields = std::move(pField);
    m_LinkFieldsByName.emplace(plat::FoldCase(m_pLinkFields->szName), m_pLinkFields.get());
    g_Debug.AddAllocation("strLinkField");
    return m_pLinkFields.get();
}

void ESkinMeshAnimation::ResetLinkFields() {
    for (strLinkField *pField = m_pLinkFields.get(); pField; pField = pField->pNext.get()) {
        SetRest(pField);
    }
}

// Ends every pointer GetLinkField gave out, including those in loaded tracks, so such tracks must
// not be sampled afterwards.
void ESkinMeshAnimation::FreeLinkFields() {
    m_LinkFieldsByName.clear();
    // Unlinked one by one, so a long list does not recurse as deep as it is long.
    while (m_pLinkFields) {
        m_pLinkFields = std::move(m_pLinkFields->pNext);
        g_Debug.RemoveAllocation("strLinkField");
    }
}

// Writes only the fields its tracks name and leaves the others with their earlier pose;
// SampleOnRest clears those.
void ESkinMeshAnimation::Sample(const strSkinMeshAnimation *pAnimation,
                                strAnimSampling *pChannel) const {
    if (!pAnimation || !pChannel) {
        return;
    }
    const double dLength = pAnimation->dLength;
    double t = pChannel->dTime;
    if (pChannel->bLoop) {
        // With length 3, time 7.5 gives n = 2 and local time 1.5. Time -1 truncates to n = 0, and
        // the step below makes it time 2 in loop -1.
        int n = dLength > 0.0 ? plat::TruncateToInt(t / dLength) : 0;
        t -= n * dLength;
        // A time before the start wraps into the animation too.
        if (t < 0.0 && dLength > 0.0) {
            t += dLength;
            n -= 1;
        }
        t = std::min(t, dLength);
        // The former count is kept so that a caller can tell from the difference that the
        // animation wrapped.
        pChannel->iPrevLoopCount = pChannel->iLoopCount;
        pChannel->iLoopCount = n;
    } else {
        // Exactly at the length the animation is not yet finished; it takes a time beyond it.
        pChannel->bFinished = t > dLength;
        t = std::min(t, dLength);
    }
    pChannel->dLocalTime = t;
    // Key times are in units of the key rate: local time 0.5 at rate 30 looks up 15.
    const auto k = static_cast<float>(t * pAnimation->dKeyRate);
    std::vector<uint32_t> &lastKeys = pChannel->lastKeys;
    // A different number of tracks makes the remembered indices meaningless, so they start again
    // from key 0.
    if (lastKeys.size() != KEY_LISTS_PER_TRACK * pAnimation->tracks.size()) {
        lastKeys.assign(KEY_LISTS_PER_TRACK * pAnimation->tracks.size(), 0);
    }
    uint32_t *puLast = lastKeys.data();
    for (const tNodeAnim &track : pAnimation->tracks) {
        strLinkField *pField = track.pLinkField;
        uint32_t *puTrackLast = puLast;
        // Moves on before the null test, so a skipped track does not shift the slots of those
        // after it.
        puLast += KEY_LISTS_PER_TRACK;
        if (!pField) {
            continue;
        }
        pField->vTranslation =
            SampleVectors(track.fTimeTranslation, track.vTranslation, k, {}, &puTrackLast[0]);
        pField->qRotation =
            SampleRotations(track.fTimeRotation, track.qRotation, k, &puTrackLast[1]);
        pField->vScale =
            SampleVectors(track.fTimeScale, track.vScale, k, {1.0f, 1.0f, 1.0f}, &puTrackLast[2]);
        pField->mLocal =
            plat::MatrixTransformation(pField->vScale, pField->qRotation, pField->vTranslation);
        pField->uSampling = m_uSampling;
    }
}

// Fields written by this sampling carry its number, so the loop at the end rests just the others.
// With a null animation nothing is stamped and the whole skeleton goes to rest.
void ESkinMeshAnimation::SampleOnRest(const strSkinMeshAnimation *pAnimation,
                                      strAnimSampling *pChannel) {
    if (++m_uSampling == 0) {
        // Numbered afresh, so that no field keeps a number that comes round again.
        for (strLinkField *pField = m_pLinkFields.get(); pField; pField = pField->pNext.get()) {
            pField->uSampling = 0;
        }
        m_uSampling = 1;
    }
    Sample(pAnimation, pChannel);
    for (strLinkField *pField = m_pLinkFields.get(); pField; pField = pField->pNext.get()) {
        if (pField->uSampling != m_uSampling) {
            SetRest(pField);
        }
    }
}
