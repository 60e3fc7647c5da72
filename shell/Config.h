// shell/Config.h: the switches and numbers that the console sets and everyone reads
#pragma once

// 2D layouts are given in these units and multiplied by the interface scale.
constexpr float LAYOUT_WIDTH = 1024.0f;
constexpr float LAYOUT_HEIGHT = 768.0f;

constexpr int WINDOWED_WIDTH = 800;
constexpr int WINDOWED_HEIGHT = 600;

constexpr int MAX_RUNWORLD_NAME = 80;

// Members are spelt as their console names, so one search finds a value in code and in data.
struct strConfig {
    // Screen
    bool Windowed = false;
    bool EnableAntialiasing = false;
    bool WideScreen = false; // the engine rewrites it every frame
    int screenwidth = 640;
    int screenheight = 480;
    int numconsolelines = 5;

    // Game
    bool StartMenu = false;
    int OstatniaTrasa = 0; // the track row to start when StartMenu is off
    char runworld[MAX_RUNWORLD_NAME] = "worlds\\test.w";
    int steering = 0;
    int Difficulty = 1;
    bool sound = true;
    float GlobalTimeSpeed = 1.0f;
    float SkinMeshSpeed = 1.0f;
    bool mucha = false; // the fly camera
    float MuchaSpeed = 640.0f;
    int RandomSeed = 0; // fixes the random sequence for a reproducible run; 0 seeds from the clock

    // Loading
    bool UseLod = true;
    bool UseOPT = true;
    bool UsePVS = true;
    bool LoadOneLevelTextureOnly = false;

    // Frame update
    bool UpdateBezier = true;
    bool UpdateObjects = true;
    bool UpdateObjectsLoop = true;
    bool UpdateModels = true;
    bool AddFX = true;
    int Disable = 0; // the stage of the object pass to skip
    bool RecalculateOccluders = true;
    bool RecalculateCamera = true;
    bool RecalculateSkyShadow = true;
    bool RecalculateSkyLightEveryFrame = false;

    // Scene passes
    bool DrawMultitextures = true;
    bool DrawTextures = true;
    bool DrawCharacterTextures = true;
    bool DrawAmbientLitObjects = true;
    bool DrawSkylightLitObjects = true;
    bool DrawDetail = true;
    bool DrawTransparent = true;
    bool DrawModels = true;
    bool DrawWater = true;
    bool DrawSky = true;
    bool DrawProjectors = true;
    bool DrawFX = true;
    bool DrawSprites = true;

    // The video settings are loaded after "px.cfg" and overwrite these.
    bool DrawShadows = true;
    bool DrawAnimatedShadows = true;
    bool SimpleRender = false;
    bool DrawNotImportant = true;
    bool DrawGrass = true;
    bool DrawDust = true;
    bool EnablePostprocessing = true;
    int ModelTextureQuality = 0; // 0 is the highest, 2 the lowest

    // Lighting
    bool UseSkyLight = true;
    float SkyLightPower = 1.0f;
    float LightPowerMultiplier = 1.0f;
    float SkinmeshLightCoef = 1.0f;
    float ASDist = 5.0f;
    float ASLim = 0.8f;
    int NumApprovedLights = 30;

    // Post-processing
    bool DrawPostprocess = true;
    bool AOEnable = true;
    bool AODrawSurface = false;
    float Desaturacja = 0.0f;
    float HDRTargetLuminance = 0.5f;

    // Debugging
    int Debug = 0; // higher prints more
    int SystemDebug = 0;
    int DebugLights = 0;
    bool DebugPerformance = false;
    bool DebugVM = false;
    bool DrawFPS = false;
    bool DrawPhysics = false;
    bool EditorMode = false; // props get no rigid bodies
    bool DrawStickMarkers = false;
    bool WireFrame = false;
    bool PrintPolygonCount = false;
    bool PrintShakeScreenDistance = false;

    // Reports
    bool RaportUndefinedTextures = false;
    bool RaportDoubleTextures = false;
    bool RaportVariables = false;
    bool raporttextures = false;
    bool raportsubsets = false;
    bool raporttechs = false;
    bool extractusedtextures = false;

    // Accepted from configuration files, read by nothing.
    bool developer = false;
    bool God = false;
    bool Demo = false;
    bool UpdatePostacMgr = true;
    bool DrawWorld = false;
    bool DebugCharacters = false;
    bool DebugHeroLights = false;
    bool loadmodels = false;
    bool DrawTranslucent = false;
    bool DrawCharacterPaths = false;
    bool DrawPaths = false;
    bool DrawLights = false;
    bool DrawCameraCoordinates = false;
    bool DrawCompass = false;
    bool HDRMeasureLuminance = true;
    bool AORenderScene = true;
    float HDRSpeed = 0.1f;
    float CorpseDisappearTime = 300.0f;

    // The interface scale follows the screen size only through ApplyScreenSize.
    float sx = static_cast<float>(screenwidth) / LAYOUT_WIDTH;
    float sy = static_cast<float>(screenheight) / LAYOUT_HEIGHT;

    // Gives a windowed game its fixed size, then derives the interface scale.
    void ApplyScreenSize();
    void ApplyInterfaceScale();
};

extern strConfig g_Config;
