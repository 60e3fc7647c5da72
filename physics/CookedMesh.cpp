/*
 * Turns the vertices and faces of a world mesh into welded triangles and keeps them in a cache
 * file. LoadOrCookMesh leads the way: it tries ReadCookedMesh and, when that refuses, runs
 * CookMeshTriangles and then WriteCookedMesh. The source's counts and hash in the file header tie
 * a file to the geometry it was cooked from. A change to the layout or to the cooking rules needs
 * a new CACHE_VERSION, or files made under the earlier rules would still be accepted.
 */
#include "physics/CookedMesh.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "physics/UserStream.h"
#include "platform/os/File.h"
#include "shell/Console.h"

namespace {

constexpr char CACHE_FOLDER[] = "!opt\\rigid_body_physics_parameters\\";
constexpr uint32_t CACHE_MAGIC = 0x48534d54; // "TMSH"
constexpr uint32_t CACHE_VERSION = 1;
constexpr uint64_t CACHE_HEADER_SIZE = 32;
// Floats above 0.125 lie at least 1.49e-8 apart, so such a coordinate has to match exactly; the
// tolerance matters only for coordinates nearer to zero.
constexpr float WELD_DISTANCE = 1e-8f;
constexpr float WELD_CELL = 1e-3f; // far above the distance, so a match is in a cell beside

bool IsFinite(const DV &v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct CellKey {
    bool operator==(const CellKey &) const = default;
    int64_t x, y, z;
};

struct CellHash {
    size_t operator()(const CellKey &k) const {
        return std::hash<int64_t>()(k.x * 73856093 ^ k.y * 19349663 ^ k.z * 83492791);
    }
};

// Rounds down, not toward zero: x = -1e-9 falls in cell -1 and x = 1e-9 in cell 0. Those two are
// close enough to weld, which is why WeldVertices looks in the cells beside as well. The point
// must be finite, since a NaN has no integer value.
CellKey CellOf(const DV &v) {
    return {static_cast<int64_t>(std::floor(v.x / WELD_CELL)),
            static_cast<int64_t>(std::floor(v.y / WELD_CELL)),
            static_cast<int64_t>(std::floor(v.z / WELD_CELL))};
}

// The cross product is twice the area, so corners on one line, or two corners welded into one,
// give zero.
bool HasArea(const DV &a, const DV &b, const DV &c) {
    return plat::LengthSq(plat::Cross(b - a, c - a)) > 0.0f;
}

} // namespace

// The same images as comparing every vertex with all unique ones before it, without the
// quadratic cost: only the cells around a vertex can hold its match, and the earliest wins.
std::vector<uint32_t> WeldVertices(std::span<const DV> vertices, std::vector<DV> *pUnique) {
    // The grid knows only vertices kept during this call, so pUnique should come in empty: entries
    // already there would never be matched. Points A, B, A give pUnique {A, B} and images {0, 1,
    // 0}.
    std::unordered_map<CellKey, std::vector<uint32_t>, CellHash> cells;
    std::vector<uint32_t> images;
    images.reserve(vertices.size());
    for (const DV &v : vertices) {
        const CellKey cell = CellOf(v);
        uint32_t uBest = UINT32_MAX;
        for (int64_t dx = -1; dx <= 1; dx++) {
            for (int64_t dy = -1; dy <= 1; dy++) {
                for (int64_t dz = -1; dz <= 1; dz++) {
                    const auto it = cells.find({cell.x + dx, cell.y + dy, cell.z + dz});
                    if (it == cells.end()) {
                        continue;
                    }
                    for (const uint32_t u : it->second) {
                        if (u < uBest && plat::Length((*pUnique)[u] - v) < WELD_DISTANCE) {
                            uBest = u;
                        }
                    }
                }
            }
        }
        if (uBest == UINT32_MAX) {
            uBest = static_cast<uint32_t>(pUnique->size());
            pUnique->push_back(v);
            // Only kept vertices enter the grid, so a chain of close points cannot creep along
            // from one welded vertex to the next.
            cells[cell].push_back(uBest);
        }
        images.push_back(uBest);
    }
    return images;
}

// A null name gives an empty key. In "maps.v2\rock" the full stop lies before the last separator,
// so the key is "maps.v2_rock". Names that differ only in extension share a key and a file; the
// source hash then decides whether the file fits.
std::string MakeCookedMeshKey(const char *szMeshFile) {
    std::string sKey = szMeshFile ? szMeshFile : "";
    const size_t uLastName = sKey.find_last_of("\\/");
    const size_t uDot = sKey.rfind('.');
    // Only the last name's extension goes: a full stop in a folder name keeps two folders apart.
    if (uDot != std::string::npos && (uLastName == std::string::npos || uDot > uLastName)) {
        sKey.resize(uDot);
    }
    for (char &c : sKey) {
        if (c == '\\' || c == '/') {
            c = '_';
        }
    }
    return sKey;
}

std::string MakeCookedMeshPath(const char *szMeshFile) {
    return CACHE_FOLDER + MakeCookedMeshKey(szMeshFile) + ".bin";
}

// The hash runs over raw bytes, vertices first, so 0.0 and -0.0 count as different sources.
uint64_t HashCookSource(const strCookSource &source) {
    uint64_t uHash = 14695981039346656037ull;
    auto mix = [&uHash](const void *pBytes, size_t uSize) {
        for (size_t i = 0; i < uSize; i++) {
            uHash = (uHash ^ static_cast<const uint8_t *>(pBytes)[i]) * 1099511628211ull;
        }
    };
    mix(source.vertices.data(), source.vertices.size_bytes());
    mix(source.faces.data(), source.faces.size_bytes());
    return uHash;
}

bool CookMeshTriangles(const strCookSource &source, strCookedMesh *pMesh) {
    *pMesh = strCookedMesh();
    // Both checks must come before the weld and the face loop: CellOf cannot take a NaN, and an
    // index past the vertices would read past the end of images.
    for (const DV &v : source.vertices) {
        if (!IsFinite(v)) {
            return false;
        }
    }
    for (const uint16_t wIndex : source.faces) {
        if (wIndex >= source.vertices.size()) {
            return false;
        }
    }
    const std::vector<uint32_t> images = WeldVertices(source.vertices, &pMesh->vertices);
    // One or two indices left over at the end make no face and are ignored, in step with the size
    // / 3 in the file header.
    for (size_t i = 0; i + 2 < source.faces.size(); i += 3) {
        const uint32_t a = images[source.faces[i]];
        const uint32_t b = images[source.faces[i + 1]];
        const uint32_t c = images[source.faces[i + 2]];
        const std::vector<DV> &v = pMesh->vertices;
        if (!HasArea(v[a], v[b], v[c])) {
            pMesh->uDroppedFaces++;
            continue;
        }
        pMesh->triangles.insert(pMesh->triangles.end(), {a, b, c});
    }
    return !pMesh->triangles.empty();
}

bool WriteCookedMesh(const char *szPath, const strCookSource &source, const strCookedMesh &mesh) {
    plat::MakeDirectory(CACHE_FOLDER);
    // The inner scope ends the stream's life before RemoveFile runs, so the failure has to be read
    // out while the stream still exists.
    bool bFailed = false;
    {
        UserStream stream(szPath, false);
        // The header fields add up to CACHE_HEADER_SIZE: 16 bytes of dwords, 8 of hash and 8 of
        // dwords make 32. uDroppedFaces is not stored, so a mesh read from the cache reports 0.
        stream.storeDword(CACHE_MAGIC).storeDword(CACHE_VERSION);
        stream.storeDword(static_cast<uint32_t>(source.vertices.size()));
        stream.storeDword(static_cast<uint32_t>(source.faces.size() / 3));
        const uint64_t uHash = HashCookSource(source);
        stream.storeBuffer(&uHash, sizeof(uHash));
        stream.storeDword(static_cast<uint32_t>(mesh.vertices.size()));
        stream.storeDword(static_cast<uint32_t>(mesh.triangles.size() / 3));
        for (const DV &v : mesh.vertices) {
            stream.storeFloat(v.x).storeFloat(v.y).storeFloat(v.z);
        }
        for (const uint32_t uIndex : mesh.triangles) {
            stream.storeDword(uIndex);
        }
        bFailed = stream.HasFailed();
    }
    if (bFailed) {
        plat::RemoveFile(szPath); // a part of a file would only be refused later
    }
    return !bFailed;
}

bool ReadCookedMesh(const char *szPath, const strCookSource &source, strCookedMesh *pMesh) {
    const std::optional<uint64_t> uSize = plat::FileSize(szPath);
    if (!uSize || *uSize < CACHE_HEADER_SIZE) {
        return false;
    }
    UserStream stream(szPath, true);
    uint64_t uHash = 0;
    const uint32_t uMagic = stream.readDword();
    const uint32_t uVersion = stream.readDword();
    const uint32_t uSourceVertices = stream.readDword();
    const uint32_t uSourceFaces = stream.readDword();
    stream.readBuffer(&uHash, sizeof(uHash));
    // Held in 64 bits so the size sum below cannot wrap: 8 vertices and 12 triangles need 32 + 96
    // + 144 = 272 bytes.
    const uint64_t uVertices = stream.readDword();
    const uint64_t uTriangles = stream.readDword();
    // The source is hashed only once the cheaper fields agree. Welding and dropping never add
    // anything, so counts above the source's are refused, which also bounds what the resizes below
    // can ask for.
    if (stream.HasFailed() || uMagic != CACHE_MAGIC || uVersion != CACHE_VERSION ||
        uSourceVertices != source.vertices.size() || uSourceFaces != source.faces.size() / 3 ||
        uHash != HashCookSource(source) || uVertices == 0 || uTriangles == 0 ||
        uVertices > uSourceVertices || uTriangles > uSourceFaces ||
        *uSize != CACHE_HEADER_SIZE + 12 * uVertices + 12 * uTriangles) {
        return false;
    }
    // Filled aside and moved out at the end, so pMesh stays untouched when the file is refused.
    strCookedMesh mesh;
    mesh.vertices.resize(uVertices);
    for (DV &v : mesh.vertices) {
        v.x = stream.readFloat();
        v.y = stream.readFloat();
        v.z = stream.readFloat();
        if (!IsFinite(v)) {
            return false;
        }
    }
    mesh.triangles.resize(3 * uTriangles);
    for (uint32_t &uIndex : mesh.triangles) {
        uIndex = stream.readDword();
        if (uIndex >= uVertices) {
            return false;
        }
    }
    if (stream.HasFailed()) {
        return false;
    }
    *pMesh = std::move(mesh);
    return true;
}

ECookedFrom LoadOrCookMesh(const char *szMeshFile, const strCookSource &source,
                           strCookedMesh *pMesh) {
    const std::string sPath = MakeCookedMeshPath(szMeshFile);
    if (ReadCookedMesh(sPath.c_str(), source, pMesh)) {
        return ECookedFrom::Cache;
    }
    if (!CookMeshTriangles(source, pMesh)) {
        g_Console.Printf("ERROR: the collision mesh of %s has no usable triangles", szMeshFile);
        return ECookedFrom::Failed;
    }
    if (pMesh->uDroppedFaces) {
        g_Console.Printf("The collision mesh of %s leaves out %u faces without area", szMeshFile,
                         pMesh->uDroppedFaces);
    }
    if (!WriteCookedMesh(sPath.c_str(), source, *pMesh)) {
        g_Console.Printf("ERROR: cannot write the cooked mesh %s", sPath.c_str());
    }
    return ECookedFrom::Cooked;
}
