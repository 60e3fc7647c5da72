// tests/platform/d3dx/TwoBoneXFile.h: a skinned text ".x" file that the readers' tests share
#pragma once

// Two bones, the spine 5 units above the hips; a body of one triangle drawn from both sides, whose
// two faces' normals split its corners, weighted to the hips, to both bones and to the spine.
constexpr const char *TWO_BONE_X = R"(xof 0303txt 0032
Frame Hips {
  Frame Spine {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,5,0,1;; }
  }
  Mesh Body {
    3; 0;0;0;, 1;0;0;, 0;1;0;;
    2; 3;0,1,2;, 3;2,1,0;;
    MeshNormals { 2; 0;0;-1;, 0;0;1;; 2; 3;0,1,1;, 3;0,0,0;; }
    XSkinMeshHeader { 2; 4; 2; }
    SkinWeights { "Hips"; 2; 0, 1; 1.0, 0.25;
      1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    SkinWeights { "Spine"; 2; 1, 2; 0.75, 1.0;
      1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-5,0,1;; }
  }
}
)";
