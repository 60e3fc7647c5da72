/*
 * Saves an optimised mesh beside a stamp of its source file, and takes it back while the two still
 * agree. Writing reads the source again to stamp its path, size and hash. Reading parses the whole
 * file, finds the stamp and the mesh among its top objects, and compares the stamp before the mesh
 * is decoded. A false result from reading tells the caller to build from the source instead.
 */
#include "render/MeshCache.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/os/File.h"
#include "shell/Console.h"
#include "shell/Hash.h"
#include "shell/Text.h"

namespace {

constexpr const char *STAMP_TEMPLATE = "PxCacheSource";
constexpr const char *STAMP_GUID = "6b8e3f0a-2c41-4d8e-9a57-1f2e3d4c5b6a";

struct strSourceStamp {
    std::string sPath;
    uint32_t uSize = 0;
    uint32_t uHashLow = 0;
    uint32_t uHashHigh = 0;

    bool operator==(const strSourceStamp &) const = default;
};

std::optional<strSourceStamp> StampOfSource(const char *szSource) {
    const std::optional<std::string> bytes = plat::ReadWholeFile(szSource);
    if (!bytes) {
        return std::nullopt;
    }
    const uint64_t uHash = HashBytes(*bytes);
    // The 64-bit hash is stored as two 32-bit integers: 0x1122334455667788 splits into low
    // 0x55667788 and high 0x11223344.
    return strSourceStamp{szSource, static_cast<uint32_t>(bytes->size()),
                          static_cast<uint32_t>(uHash), static_cast<uint32_t>(uHash >> 32)};
}

// The order of path, size, low half and high half must stay the same as in ReadStamp, which reads
// the values by position.
plat::XData ToData(const strSourceStamp &stamp) {
    plat::XData data;
    data.sTemplate = STAMP_TEMPLATE;
    data.strings = {stamp.sPath};
    data.values.resize(4);
    data.values[0].kind = plat::XValueKind::String;
    // A string value holds an index into data.strings, here the path at 0.
    data.values[0].uString = 0;
    data.values[1].iInteger = stamp.uSize;
    data.values[2].iInteger = stamp.uHashLow;
    data.values[3].iInteger = stamp.uHashHigh;
    return data;
}

std::optional<strSourceStamp> ReadStamp(const plat::XData &data, const char *szCache) {
    std::string sError;
    plat::XValueReader reader(data, szCache, &sError);
    strSourceStamp stamp;
    // One unreadable field rejects the whole stamp, and the caller treats the cache as damaged.
    if (!reader.ReadString(&stamp.sPath) || !reader.ReadInteger(&stamp.uSize) ||
        !reader.ReadInteger(&stamp.uHashLow) || !reader.ReadInteger(&stamp.uHashHigh)) {
        return std::nullopt;
    }
    return stamp;
}

const plat::XData *FindTopObject(const plat::XFileTree &tree, const char *szTemplate) {
    for (const plat::XData &object : tree.objects) {
        if (object.sTemplate == szTemplate) {
            return &object;
        }
    }
    return nullptr;
}

bool StampMatches(const strSourceStamp &stamp, const char *szSource) {
    const std::optional<strSourceStamp> now = StampOfSource(szSource);
    // The path is compared as well because cache names turn backslashes into underscores: "a\b.x"
    // and "a_b.x" share one cache file, and the stamp tells them apart.
    return !now || (CompareNoCase(stamp.sPath, now->sPath) == 0 && stamp.uSize == now->uSize &&
                    stamp.uHashLow == now->uHashLow && stamp.uHashHigh == now->uHashHigh);
}

} // namespace

bool WriteMeshCache(const char *szCache, const char *szSource, const plat::Mesh &mesh,
                    std::span<const plat::Material> materials) {
    const std::optional<strSourceStamp> stamp = StampOfSource(szSource);
    if (!stamp) {
        return false;
    }
    const plat::XExtraTemplate templates[] = {{STAMP_TEMPLATE, STAMP_GUID}};
    const plat::XData stampData = ToData(*stamp);
    return plat::SaveMeshToX(szCache, mesh, materials, plat::XSaveFormat::Binary, templates,
                             {&stampData, 1});
}

bool ReadMeshCache(const char *szCache, const char *szSource, plat::LoadedMesh *pLoaded) {
    // A cache that is not there returns without a console line, unlike the failures below.
    const std::optional<std::string> file = plat::ReadWholeFile(szCache);
    if (!file) {
        return false;
    }
    std::string sError;
    const std::optional<plat::XFileTree> tree = plat::ReadXFile(*file, szCache, &sError);
    const plat::XData *pStamp = tree ? FindTopObject(*tree, STAMP_TEMPLATE) : nullptr;
    const plat::XData *pMesh = tree ? FindTopObject(*tree, "Mesh") : nullptr;
    const std::optional<strSourceStamp> stamp = pStamp ? ReadStamp(*pStamp, szCache) : std::nullopt;
    if (!stamp || !pMesh) {
        g_Console.Printf("%s is damaged and is made again", szCache);
        return false;
    }
    if (!StampMatches(*stamp, szSource)) {
        g_Console.Printf("%s is older than %s and is made again", szCache, szSource);
        return false;
    }
    *pLoaded = {};
    // The result is emptied just before this, so a failure here can leave it partly filled;
    // earlier failures leave it untouched.
    if (!plat::ReadMeshObject(*pMesh, *tree, szCache, pLoaded, &sError) ||
        pLoaded->attributes.empty()) {
        g_Console.Printf("%s is damaged and is made again", szCache);
        return false;
    }
    // A mesh saved without materials has faces that name none.
    const uint32_t uMaterials = static_cast<uint32_t>(pLoaded->materials.size());
    // Face numbers without a material go to subset 0. With 3 materials, 0 to 2 stay and 3 becomes
    // 0; with none, the limit of 1 still lets 0 stand.
    std::ranges::replace_if(
        pLoaded->attributes, [uMaterials](uint32_t uId) { return uId >= std::max(uMaterials, 1u); },
        0u);
    return true;
}
