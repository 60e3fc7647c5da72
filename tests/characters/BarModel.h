// tests/characters/BarModel.h: a bar of three bones along X and the animations that move it
//
// The bones Bar0, Bar1 and Bar2 stand one unit apart; their unit boxes touch, so at rest the
// mesh is one bar from x = -0.5 to 2.5. "bend" turns Bar1 a quarter about Z, which lifts Bar2's
// box from around (2, 0) to around (1, 1).
#pragma once

#include <string>
#include <string_view>

#include "platform/d3dx/Angle.h"
#include "platform/d3dx/Quaternion.h"
#include "tools/demo_assets/AnimationWriter.h"
#include "tools/demo_assets/SkinnedModelWriter.h"

constexpr const char *BAR_MODEL = "models\\bar\\bar.x";

inline strSkinnedModel MakeBar(int iBones = 3) {
    strSkinnedModel model;
    model.fBoxSize = 1.0f;
    for (int i = 0; i < iBones; i++) {
        model.bones.push_back(
            {"Bar" + std::to_string(i), i - 1, i == 0 ? plat::Vec3() : plat::Vec3(1, 0, 0)});
    }
    return model;
}

// Bar0 slides from x = 0 to x = 3 over the second; the others keep their rest offsets.
inline strBinaAnimation SlideAnimation() {
    strBinaAnimation animation;
    animation.tracks.push_back({"Bar0", {0, 30}, {{0, 0, 0}, {3, 0, 0}}, {}, {}, {}, {}});
    animation.tracks.push_back({"Bar1", {0}, {{1, 0, 0}}, {}, {}, {}, {}});
    animation.tracks.push_back({"Bar2", {0}, {{1, 0, 0}}, {}, {}, {}, {}});
    return animation;
}

inline strBinaAnimation BendAnimation() {
    strBinaAnimation animation;
    const plat::Quat qQuarter = plat::QuatRotationAxis(plat::AXIS_Z, plat::HALF_PI);
    animation.tracks.push_back({"Bar0", {0}, {{0, 0, 0}}, {}, {}, {}, {}});
    animation.tracks.push_back({"Bar1", {0}, {{1, 0, 0}}, {0}, {qQuarter}, {}, {}});
    animation.tracks.push_back({"Bar2", {0}, {{1, 0, 0}}, {}, {}, {}, {}});
    return animation;
}

inline strBinaAnimation StraightAnimation() {
    strBinaAnimation animation = SlideAnimation();
    animation.tracks[0].translationTimes = {0};
    animation.tracks[0].translations = {{0, 0, 0}};
    return animation;
}

// "straight" is the folder's default; "frozen" is "slide" with a speed of 0.
// writeFile is the fixture's own writer.
template <typename WriteFile>
void WriteBarModel(WriteFile writeFile, const char *szPath = BAR_MODEL, int iBones = 3) {
    const std::string sFolder = std::string(szPath).substr(0, std::string(szPath).rfind('\\'));
    const auto Write = [&](const char *szName, const std::string &sBytes) {
        writeFile((sFolder + "\\" + szName).c_str(), sBytes);
    };
    Write(szPath + sFolder.size() + 1, EncodeSkinnedModel(MakeBar(iBones)));
    Write("animations\\straight_DEFAULT.bin", EncodeBinaAnimation(StraightAnimation()));
    Write("animations\\slide.bin", EncodeBinaAnimation(SlideAnimation()));
    Write("animations\\frozen.bin", EncodeBinaAnimation(SlideAnimation()));
    Write("animations\\bend.bin", EncodeBinaAnimation(BendAnimation()));
    strBinaAnimation stray;
    stray.tracks.push_back({"Tail", {0}, {{0, 5, 0}}, {}, {}, {}, {}});
    Write("animations\\stray.bin", EncodeBinaAnimation(stray));
    strBinaAnimation partial = BendAnimation();
    partial.tracks.push_back({"Wing", {0}, {{0, 5, 0}}, {}, {}, {}, {}});
    Write("animations\\partial.bin", EncodeBinaAnimation(partial));
    Write("animations\\animations_desc.txt", "frozen 0 0 0\n");
}
