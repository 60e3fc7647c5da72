/*
 * Builds a biped skeleton from a fixed table, and the three texts of a rag doll meant for it.
 * Particles are listed with the bone they follow; distance constraints then make rigid blocks of
 * the body parts and tie these together at the joints. Names are the only link between the texts
 * and the skeleton, so a particle or bone renamed in one place must be renamed in all.
 */
#include "tools/demo_assets/RagDollWriter.h"

#include <set>
#include <utility>
#include <vector>

namespace {

using plat::Vec3;

// iParent is an index into BIPED, with -1 for the root, and parents stand before their children. A
// row inserted in the middle shifts the later rows, so the indices that point at them must be
// renumbered.
struct strBipedBone {
    const char *szName;
    int iParent;
    Vec3 vOffset;
};

// Offsets from the parent at scale 1; both sides mirror each other.
const strBipedBone BIPED[] = {
    {"Bip01", -1, {0.0f, 0.0f, 0.0f}},
    {"Bip01_Pelvis", 0, {0.0f, 0.95f, 0.0f}},
    {"Bip01_Spine", 1, {0.0f, 0.2f, 0.0f}},
    {"Bip01_Spine1", 2, {0.0f, 0.15f, 0.0f}},
    {"Bip01_Spine2", 3, {0.0f, 0.15f, 0.0f}},
    {"Bip01_Neck", 4, {0.0f, 0.15f, 0.0f}},
    {"Bip01_Head", 5, {0.0f, 0.15f, 0.0f}},
    {"Bip01_HeadNub", 6, {0.0f, 0.2f, 0.0f}},
    {"Bip01_L_Clavicle", 4, {-0.08f, 0.1f, 0.0f}},
    {"Bip01_L_UpperArm", 8, {-0.12f, 0.0f, 0.0f}},
    {"Bip01_L_Forearm", 9, {-0.3f, 0.0f, 0.0f}},
    {"Bip01_L_Hand", 10, {-0.25f, 0.0f, 0.0f}},
    {"Bip01_L_Finger0", 11, {-0.08f, 0.0f, 0.0f}},
    {"Bip01_R_Clavicle", 4, {0.08f, 0.1f, 0.0f}},
    {"Bip01_R_UpperArm", 13, {0.12f, 0.0f, 0.0f}},
    {"Bip01_R_Forearm", 14, {0.3f, 0.0f, 0.0f}},
    {"Bip01_R_Hand", 15, {0.25f, 0.0f, 0.0f}},
    {"Bip01_R_Finger0", 16, {0.08f, 0.0f, 0.0f}},
    {"Bip01_L_Thigh", 1, {-0.08f, -0.05f, 0.0f}},
    {"Bip01_L_Calf", 18, {0.0f, -0.45f, 0.0f}},
    {"Bip01_L_Foot", 19, {0.0f, -0.4f, 0.0f}},
    {"Bip01_L_Toe0", 20, {0.0f, -0.03f, 0.12f}},
    {"Bip01_L_Toe0Nub", 21, {0.0f, 0.0f, 0.06f}},
    {"Bip01_R_Thigh", 1, {0.08f, -0.05f, 0.0f}},
    {"Bip01_R_Calf", 23, {0.0f, -0.45f, 0.0f}},
    {"Bip01_R_Foot", 24, {0.0f, -0.4f, 0.0f}},
    {"Bip01_R_Toe0", 25, {0.0f, -0.03f, 0.12f}},
    {"Bip01_R_Toe0Nub", 26, {0.0f, 0.0f, 0.06f}},
};

// Keeps the order and the gaps of the numbers: "L_udo" with {6, 8} gives "L_udo6" and "L_udo8".
std::vector<std::string> Numbered(const std::string &sPrefix, std::vector<int> numbers) {
    std::vector<std::string> names;
    for (const int i : numbers) {
        names.push_back(sPrefix + std::to_string(i));
    }
    return names;
}

// Both ends are included, so 1 to 4 gives four names.
std::vector<std::string> Range(const std::string &sPrefix, int iFirst, int iLast) {
    std::vector<int> numbers;
    for (int i = iFirst; i <= iLast; i++) {
        numbers.push_back(i);
    }
    return Numbered(sPrefix, numbers);
}

template <class Item>
std::vector<Item> Join(std::vector<Item> a, const std::vector<Item> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The particles of a side ("L_" or "P_") with the bone each belongs to.
std::vector<std::pair<std::string, std::string>> SideParticles(const std::string &s,
                                                               const std::string &sBone) {
    // Particle and bone prefixes are separate because they differ on one side: "P_" particles
    // belong to "R_" bones, so "P_udo1" follows "Bip01_R_Thigh".
    std::vector<std::pair<std::string, std::string>> particles;
    const auto add = [&](const std::vector<std::string> &names, const char *szBone) {
        for (const std::string &sName : names) {
            particles.emplace_back(sName, "Bip01_" + sBone + szBone);
        }
    };
    add(Range(s + "tulow", 1, 4), "Clavicle");
    // The sides have different numbers here, 2 and 3 on the left and 1 and 4 on the right; 5 and 6
    // carry no side and are added by MakeRagDollFiles. AddSide repeats this choice and must agree
    // with it.
    add(Numbered(s + "miednica", s == "L_" ? std::vector{2, 3} : std::vector{1, 4}), "Thigh");
    add(Range(s + "poldupek", 1, 6), "Thigh");
    add(Numbered(s + "udo", {1, 2, 3, 4, 5, 6, 8, 9}), "Thigh");
    add(Range(s + "kolano", 1, 6), "Calf");
    add(Range(s + "lydka", 1, 8), "Calf");
    add(Range(s + "ramie", 1, 8), "UpperArm");
    add(Range(s + "lokiec", 1, 6), "Forearm");
    add(Range(s + "przedramie", 1, 8), "Forearm");
    return particles;
}

// Collects constraint lines and writes each pair of particles once, whichever way round it is
// given. When groups overlap, the first call decides the part's name, so the order of calls shows
// in the text.
class ConstraintList {
public:
    // Ties every name to every other, which makes the group a rigid block: 8 names give 28 pairs.
    void AllPairs(const std::vector<std::string> &names, const char *szPart) {
        for (size_t i = 0; i < names.size(); i++) {
            for (size_t j = i + 1; j < names.size(); j++) {
                Add(names[i], names[j], szPart);
            }
        }
    }
    // Ties each name of one group to each of the other, but adds nothing within a group.
    void Across(const std::vector<std::string> &a, const std::vector<std::string> &b,
                const char *szPart) {
        for (const std::string &sA : a) {
            for (const std::string &sB : b) {
                Add(sA, sB, szPart);
            }
        }
    }
    std::string Text() const { return m_sText; }

private:
    void Add(const std::string &sA, const std::string &sB, const char *szPart) {
        // The smaller name goes first in the key, so "a b" and "b a" count as the same pair. The
        // line itself keeps the order of the call.
        if (sA == sB || !m_Pairs.insert(sA < sB ? sA + " " + sB : sB + " " + sA).second) {
            return;
        }
        m_sText += sA + " " + sB + " 1 1 1 0 0 " + szPart + "\n";
    }
    std::set<std::string> m_Pairs;
    std::string m_sText;
};

// Makes four rigid limb blocks for one side and joins them up. Without the joint and shoulder
// calls at the end, the blocks would have no constraint between them.
void AddSide(const std::string &s, ConstraintList *pList) {
    const auto udo = Numbered(s + "udo", {1, 2, 3, 4, 5, 6, 8, 9});
    const auto lydka = Range(s + "lydka", 1, 8);
    const auto ramie = Range(s + "ramie", 1, 8);
    const auto przedramie = Range(s + "przedramie", 1, 8);
    const auto pelvis = Join<std::string>(
        {"miednica5", "miednica6"},
        Numbered(s + "miednica", s == "L_" ? std::vector{2, 3} : std::vector{1, 4}));
    pList->AllPairs(udo, "thigh");
    pList->AllPairs(lydka, "calf");
    pList->AllPairs(ramie, "upper_arm");
    pList->AllPairs(przedramie, "forearm");

    // Each joint's ring is tied to the parts above and below it.
    const auto joint = [&](const std::vector<std::string> &ring, const std::vector<std::string> &up,
                           const std::vector<std::string> &down, const char *szPart) {
        pList->AllPairs(ring, szPart);
        pList->Across(ring, up, szPart);
        pList->Across(ring, down, szPart);
    };
    // The hip ring has 6 particles, 4 above and 4 below, so it adds 15 + 24 + 24 = 63 lines. It
    // holds the thigh by 5, 6, 8 and 9, while the knee takes 1 to 4, the other end.
    joint(Range(s + "poldupek", 1, 6), pelvis, Numbered(s + "udo", {5, 6, 8, 9}), "hip");
    joint(Range(s + "kolano", 1, 6), Numbered(s + "udo", {1, 2, 3, 4}),
          Numbered(s + "lydka", {1, 2, 7, 8}), "knee");
    joint(Range(s + "lokiec", 1, 6), Numbered(s + "ramie", {2, 3, 6, 7}),
          Range(s + "przedramie", 5, 8), "elbow");
    // The shoulder has no ring of its own: the four upper arm particles that the elbow leaves out
    // are tied straight to the torso, in 16 pairs.
    pList->Across(Numbered(s + "ramie", {1, 4, 5, 8}), Range(s + "tulow", 1, 4), "shoulder");
}

} // namespace

strSkinnedModel MakeBiped(float fScale) {
    strSkinnedModel model;
    for (const strBipedBone &bone : BIPED) {
        // Scaling the offsets and the box size by the same factor keeps the proportions at any
        // scale.
        model.bones.push_back({bone.szName, bone.iParent, bone.vOffset * fScale});
    }
    model.fBoxSize = 0.18f * fScale;
    return model;
}

strRagDollFiles MakeRagDollFiles() {
    std::vector<std::pair<std::string, std::string>> particles;
    for (const std::string &sName : Range("glowa", 1, 8)) {
        particles.emplace_back(sName, "Bip01_Head");
    }
    particles.emplace_back("miednica5", "Bip01_Pelvis");
    particles.emplace_back("miednica6", "Bip01_Pelvis");
    particles = Join(particles, SideParticles("L_", "L_"));
    particles = Join(particles, SideParticles("P_", "R_"));
    strRagDollFiles files;
    for (const auto &[sName, sBone] : particles) {
        files.sParticles += sName + " " + sBone + " 1 1 body\n";
    }

    ConstraintList list;
    // The torso comes before the pelvis, which shares four of its particles. Their 6 pairs
    // therefore keep the name "torso", and the pelvis adds 39 of its 45.
    const auto torso = Join(Range("L_tulow", 1, 4), Range("P_tulow", 1, 4));
    list.AllPairs(Range("glowa", 1, 8), "head");
    list.AllPairs(torso, "torso");
    list.AllPairs({"miednica5", "miednica6", "L_miednica2", "L_miednica3", "P_miednica1",
                   "P_miednica4", "L_tulow1", "L_tulow4", "P_tulow1", "P_tulow4"},
                  "pelvis");
    list.Across(Range("glowa", 1, 4), {"L_tulow2", "L_tulow3", "P_tulow2", "P_tulow3"}, "neck");
    AddSide("L_", &list);
    AddSide("P_", &list);
    files.sDistances = list.Text();

    // Limbs do not stretch past their placed length.
    for (const char *s : {"L_", "P_"}) {
        const std::string sSide = s;
        for (const auto &[sTop, sBottom] :
             {std::pair{"udo5", "lydka5"}, std::pair{"udo9", "lydka3"},
              std::pair{"ramie1", "przedramie1"}, std::pair{"ramie8", "przedramie3"}}) {
            const std::string sA = sSide + sTop, sB = sSide + sBottom;
            // The same pair is written twice in a line, as in "L_udo5 L_lydka5 1 1 L_udo5 L_lydka5
            // 0".
            files.sSelfCollisions += sA + " " + sB + " 1 1 " + sA + " " + sB + " 0\n";
        }
    }
    // Head and pelvis have no side prefix, so their line is added once, outside the loop.
    files.sSelfCollisions += "glowa5 miednica5 1 1 glowa5 miednica5 0\n";
    return files;
}
