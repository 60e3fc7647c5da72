// The demo's roads: a strip of road laid on the ground along each path a race follows, read from
// the worlds' path files, so that a road always lies where its race drives.
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/os/File.h"
#include "platform/os/Log.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/MeshShapes.h"

namespace {

// Just above the field, so that the road covers it well into the distance.
constexpr float ROAD_HEIGHT = 0.06f;
constexpr float STEP_LENGTH = 4.0f; // of the road's quads along its path
constexpr int MAX_STEPS = 4000;

struct strPathNode {
    plat::Vec3 pos, ksztalt1, ksztalt2;
    bool bHasShape1 = false, bHasShape2 = false;
    int iNumber = 0;
    int iNext = -1;
};

struct strPathFile {
    std::map<std::string, strPathNode> byName;
    std::map<int, std::string> nameOfNumber;
};

plat::Vec3 ReadVector(std::istringstream *pWords) {
    plat::Vec3 v;
    *pWords >> v.x >> v.y >> v.z;
    return v;
}

// The keys of a path file that give a path its shape; the rest is for the game.
std::optional<strPathFile> ReadPathFile(const char *szPath) {
    const std::optional<std::string> text = plat::ReadWholeFile(szPath);
    if (!text) {
        plat::Log("cannot read %s for its roads", szPath);
        return std::nullopt;
    }
    strPathFile file;
    std::istringstream lines(*text);
    std::string sLine, sCurrent;
    while (std::getline(lines, sLine)) {
        std::istringstream words(sLine);
        std::string sKey;
        words >> sKey;
        if (sKey == "bezier_node") {
            words >> sCurrent;
            file.byName[sCurrent] = {};
            continue;
        }
        if (sCurrent.empty()) {
            continue;
        }
        strPathNode &node = file.byName[sCurrent];
        if (sKey == "nr") {
            words >> node.iNumber;
            file.nameOfNumber[node.iNumber] = sCurrent;
        } else if (sKey == "pos") {
            node.pos = ReadVector(&words);
        } else if (sKey == "ksztalt1") {
            node.ksztalt1 = ReadVector(&words);
            node.bHasShape1 = true;
        } else if (sKey == "ksztalt2") {
            node.ksztalt2 = ReadVector(&words);
            node.bHasShape2 = true;
        } else if (sKey == "next_in_path_nr") {
            words >> node.iNext;
        }
    }
    return file;
}

plat::Vec3 PointOfCurve(const strPathNode &from, const strPathNode &to, float u) {
    const plat::Vec3 p1 = from.bHasShape1 ? from.ksztalt1 : from.pos;
    const plat::Vec3 p2 = from.bHasShape2 ? from.ksztalt2 : to.pos;
    const float v = 1.0f - u;
    return from.pos * (v * v * v) + p1 * (3.0f * u * v * v) + p2 * (3.0f * u * u * v) +
           to.pos * (u * u * u);
}

// The points of the path from its first node, a few units apart, on the ground; a closed path
// ends where it began.
std::vector<plat::Vec3> PointsOfPath(const strPathFile &file, const std::string &sStart) {
    std::vector<plat::Vec3> points;
    auto it = file.byName.find(sStart);
    for (int iNodes = 0; it != file.byName.end() && iNodes < 256; ++iNodes) {
        const auto next = file.nameOfNumber.find(it->second.iNext);
        if (next == file.nameOfNumber.end()) {
            break;
        }
        const strPathNode &from = it->second;
        const strPathNode &to = file.byName.at(next->second);
        float fLength = 0.0f;
        plat::Vec3 vLast = from.pos;
        for (int i = 1; i <= 64; ++i) {
            const plat::Vec3 v = PointOfCurve(from, to, static_cast<float>(i) / 64.0f);
            fLength += plat::Length(v - vLast);
            vLast = v;
        }
        const int iSteps = std::max(1, static_cast<int>(std::ceil(fLength / STEP_LENGTH)));
        for (int i = points.empty() ? 0 : 1; i <= iSteps && points.size() < MAX_STEPS; ++i) {
            plat::Vec3 v = PointOfCurve(from, to, static_cast<float>(i) / iSteps);
            v.y = ROAD_HEIGHT;
            points.push_back(v);
        }
        if (next->second == sStart) {
            break;
        }
        it = file.byName.find(next->second);
    }
    return points;
}

// Quads from each point to the next, fWidth wide across the path, facing up; the texture runs
// once along each quad.
strMeshShape MakeRoad(const std::vector<plat::Vec3> &points, float fWidth, const char *szTexture) {
    strMeshShape shape = MakeQuad(1.0f, 1.0f, szTexture);
    shape.mesh = {};
    const auto across = [&](size_t i) {
        const plat::Vec3 vAhead =
            points[std::min(i + 1, points.size() - 1)] - points[i ? i - 1 : 0];
        const plat::Vec3 vRight = plat::Normalize(plat::Vec3(vAhead.z, 0.0f, -vAhead.x));
        return vRight * (fWidth * 0.5f);
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const plat::Vec3 a = across(i), b = across(i + 1);
        AddShapeQuad(&shape, {points[i] - a, points[i + 1] - b, points[i + 1] + b, points[i] + a},
                     {0, 1, 0});
    }
    shape.mesh.uAttributeCount = 1;
    return shape;
}

bool Write(const char *szPath, const strMeshShape &shape) {
    const std::string sBytes = WriteShapeX(shape);
    return plat::SaveFile(
        szPath, [&](FILE *pFile) { std::fwrite(sBytes.data(), 1, sBytes.size(), pFile); });
}

} // namespace

bool WriteDemoRoadMeshes() {
    // Meshes outside "prefabs" keep their origin, so each road lies where its path is.
    const struct {
        const char *szPathFile;
        const char *szStart;
        float fWidth;
        const char *szMesh;
    } roads[] = {
        {"worlds\\demo.bzr", "race_loop_a", 12.0f, "models\\demo\\road_race_loop.x"},
        {"worlds\\demo.bzr", "road_start", 10.0f, "models\\demo\\road_farm.x"},
        {"worlds\\demo.bzr", "loop_a", 6.0f, "models\\demo\\road_yard.x"},
        {"worlds\\demo.bzr", "traffic_road", 12.0f, "models\\demo\\road_traffic.x"},
        {"worlds\\demo.bzr", "traffic_back", 12.0f, "models\\demo\\road_traffic_back.x"},
        {"worlds\\demo.bzr", "farm_loop", 12.0f, "models\\demo\\road_field_loop.x"},
        {"worlds\\test.bzr", "field_road", 10.0f, "models\\demo\\road_field.x"},
    };
    std::map<std::string, strPathFile> files;
    bool bWritten = true;
    for (const auto &road : roads) {
        if (!files.contains(road.szPathFile)) {
            std::optional<strPathFile> file = ReadPathFile(road.szPathFile);
            if (!file) {
                bWritten = false;
                continue;
            }
            files[road.szPathFile] = std::move(*file);
        }
        const std::vector<plat::Vec3> points = PointsOfPath(files[road.szPathFile], road.szStart);
        if (points.size() < 2) {
            plat::Log("%s: no path from %s for a road", road.szPathFile, road.szStart);
            bWritten = false;
            continue;
        }
        bWritten = Write(road.szMesh, MakeRoad(points, road.fWidth, "droga.tga")) && bWritten;
    }
    return bWritten;
}
