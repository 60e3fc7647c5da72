#include "game/ScriptedGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "audio/SoundMgr.h"
#include "game/MainGame.h"
#include "game/Menu.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "platform/d3dx/PngWriter.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Surface.h"
#include "platform/os/Clock.h"
#include "platform/os/File.h"
#include "platform/os/Random.h"
#include "platform/sound/SoundDevice.h"
#include "platform/window/Inject.h"
#include "platform/window/Message.h"
#include "render/D3DMain.h"
#include "shell/Application.h"
#include "shell/Console.h"
#include "shell/Mouse.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"

namespace {

CScriptedGame *s_pRunning = nullptr; // the main loop is a plain function

constexpr double LAYOUT_WIDTH = 1024.0;
constexpr double LAYOUT_HEIGHT = 768.0;
constexpr double STEERING_LOOK_AHEAD = 8.0;      // metres along the path, at the least
constexpr double STEERING_LOOK_AHEAD_TIME = 1.0; // seconds of the tractor's speed, when further
constexpr float STEERING_GAIN = 1.5f;            // steering input for each radian off the aim
constexpr float STEERING_SLACK = 0.03f;          // of steering input, either side of what is wanted
constexpr float OVERTAKE_LOOK_AHEAD = 15.0f; // metres: a car nearer ahead than this is in the way
constexpr float OVERTAKE_CLEARANCE = 2.5f;   // metres to either side of the lane driven
constexpr float OVERTAKE_LANE = 3.0f;        // metres beside the path, to pass on
constexpr int OVERTAKE_FRAMES = 120;         // on the passing lane after the way is clear
constexpr float STUCK_SPEED = 4.0f;          // metres a second: held up below it
constexpr int STUCK_FRAMES = 90;             // held up for this long: the lane is changed
constexpr float OBJECT_KNOCK_MONEY = 10.0f;  // what the player is paid for knocking an object

// The level-start frames that the trace reports.
constexpr uint32_t TRACED_LEVEL_FRAMES[] = {
    FRAME_LOAD_PLAYER,      FRAME_START_SCRIPTS,    FRAME_LEVEL_START_ACTION,
    FRAME_END_LOADING,      FRAME_SET_UP_OPPONENTS, FRAME_SHOW_WORLD,
    FRAME_ACCEPT_START_KEY, FRAME_HUD_FADES_IN,     220,
};

int64_t SoundSampleIndex() {
    plat::SoundDevice *pDevice = g_SoundMgr.GetDevice();
    return pDevice ? pDevice->GetClock().NowFrames() : 0;
}

} // namespace

strGameSighting CScriptedGame::LookAtGame() {
    strGameSighting seen;
    seen.iScreen = g_Menu.m_bActive ? g_Menu.m_iScreen : -1;
    seen.dwLevelFrame = g_MainGame.m_dwFrame;
    seen.iCountdown = g_Player.m_iCountdown;
    seen.bRacing = g_Player.m_bRacing;
    seen.bRaceOver = g_Player.m_bRaceOver;
    seen.iResult = g_Player.m_iResult;
    if (g_ProfileMgr.GetCurrentIndex() >= 0) {
        seen.fKnockMoney = g_ProfileMgr.GetCurrentProfile().m_fKnockMoney;
        seen.iMoney = g_ProfileMgr.GetCurrentProfile().m_iMoney;
    }
    seen.iTrafficKnocks = g_RaceCarMgr.m_iTrafficKnocks;
    return seen;
}

int CScriptedGame::Run(const strScriptOptions &options) {
    m_Options = options;
    m_Run = {};
    if (!m_Script.Load(options.szScript)) {
        std::fprintf(stderr, "%s\n", m_Script.GetError().c_str());
        return SCRIPT_EXIT_REFUSED;
    }
    // The sound goes to a wave file in step with the game's clock, unless asked otherwise.
    setenv("QUARLEN_SOUND_OUTPUT", "wave", 0);
    // From before the start, so that the game never sees the machine's clock: it moves only
    // when a frame is due.
    plat::FakeClock clock;
    m_Run.pClock = &clock;
    s_pRunning = this;
    const int iExitCode = RunProgram([] { return s_pRunning->RunLoop(); });
    s_pRunning = nullptr;
    m_Run.pClock = nullptr;
    if (iExitCode == EXIT_CODE_NO_DEVICE) {
        std::fprintf(stderr, "The game did not start; \"!console.txt\" says why\n");
    } else if (!m_Run.bLoopStarted) {
        std::fprintf(stderr, "The game did not start: another copy of it is running, or its "
                             "launcher was cancelled\n");
        return SCRIPT_EXIT_NOT_RUN;
    }
    return iExitCode;
}

int CScriptedGame::RunLoop() {
    // The game draws from its own generator, not the C library's: seeding that one would leave
    // the race to the clock. After the start-up's own seeding.
    plat::SeedRandom(m_Options.uSeed);
    plat::FilePtr pTrace = plat::OpenFile(TRACE_FILE, "w");
    m_Run.pTrace = pTrace.get();
    m_Run.bLoopStarted = true;
    m_Run.bRunning = true;
    while (RunOneFrame()) {
    }
    Trace(m_Run.bTimedOut ? "timed out" : m_Run.bRunning ? "end of script" : "quit");
    m_Run.pTrace = nullptr;
    return m_Run.bTimedOut ? SCRIPT_EXIT_TIMED_OUT : 0;
}

// False once the game or the script has ended.
bool CScriptedGame::RunOneFrame() {
    m_Run.pClock->Advance(SCRIPT_FRAME_SECONDS);
    ApplyDueEvents();
    if (m_Run.bTimedOut) {
        return false;
    }
    // The waiting messages first (the input timer's among them), so that the next pass is a frame.
    plat::Message message;
    for (plat::Message waiting; plat::PeekMessage(&waiting);) {
        if (!RunLoopPass(&message)) {
            m_Run.bRunning = false;
            return false;
        }
    }
    if (!RunLoopPass(&message)) {
        m_Run.bRunning = false;
        return false;
    }
    ++m_Run.iFrame;
    if (m_Run.bSteering) {
        Steer();
    }
    Observe();
    return m_Run.iNextEvent < m_Script.GetCount() || m_Run.iFramesLeft > 0;
}

void CScriptedGame::ApplyDueEvents() {
    if (m_Run.iFramesLeft > 0 && --m_Run.iFramesLeft > 0) {
        return;
    }
    m_Run.iFramesLeft = -1;
    while (m_Run.iNextEvent < m_Script.GetCount()) {
        const strScriptEvent &event = m_Script.GetEvent(m_Run.iNextEvent);
        switch (event.kind) {
        case EScriptEvent::Frames:
            ++m_Run.iNextEvent;
            if (event.iValue > 0) {
                m_Run.iFramesLeft = event.iValue;
                return;
            }
            break;
        case EScriptEvent::WaitScreen:
        case EScriptEvent::WaitLevelFrame:
        case EScriptEvent::WaitRaceOver:
            if (m_Run.iWaitStart < 0) {
                m_Run.iWaitStart = m_Run.iFrame;
            }
            if (!IsWaitOver(event)) {
                if (m_Run.iFrame - m_Run.iWaitStart >= event.iTimeout) {
                    ReportTimeout(event);
                }
                return;
            }
            m_Run.iWaitStart = -1;
            ++m_Run.iNextEvent;
            break;
        default:
            Apply(event);
            ++m_Run.iNextEvent;
            break;
        }
    }
}

bool CScriptedGame::IsWaitOver(const strScriptEvent &event) const {
    switch (event.kind) {
    case EScriptEvent::WaitScreen:
        return m_Run.seen.iScreen == event.iValue;
    case EScriptEvent::WaitLevelFrame:
        return m_Run.seen.iScreen < 0 &&
               m_Run.seen.dwLevelFrame >= static_cast<uint32_t>(event.iValue);
    case EScriptEvent::WaitRaceOver:
        return m_Run.seen.bRaceOver;
    default:
        return true;
    }
}

void CScriptedGame::Apply(const strScriptEvent &event) {
    switch (event.kind) {
    case EScriptEvent::Mouse:
        // The menu's cursor follows the mouse's accumulated angles over the screen.
        g_Mouse.m_State.dYaw = event.iX / LAYOUT_WIDTH * std::numbers::pi;
        g_Mouse.m_State.dPitch = event.iY / LAYOUT_HEIGHT * std::numbers::pi;
        break;
    case EScriptEvent::Button:
        plat::InjectMouseButton(0, event.bOn);
        break;
    case EScriptEvent::Key:
        plat::InjectKey(g_hWnd, event.scanCode,
                        event.bOn ? plat::KeyAction::Press : plat::KeyAction::Release);
        break;
    case EScriptEvent::Steer:
        m_Run.bSteering = event.bOn;
        if (!m_Run.bSteering) {
            PressSteeringKey(0);
        }
        break;
    case EScriptEvent::Quit:
        plat::InjectClose(g_hWnd);
        break;
    default:
        break;
    }
}

// Steers for a point on the path a little ahead, as a driver looks down the road, moved to one
// side while a slower car is in the way there. The angle to that point gives the steering
// wanted, and Left or Right is held while the tractor's own steering input, which the keys move
// at a fixed rate, lies short of it on the other side.
void CScriptedGame::Steer() {
    if (g_Player.m_dPathLength < 1.0 || !g_Player.m_bRacing) {
        PressSteeringKey(0);
        return;
    }
    const double dLookAhead =
        std::max(STEERING_LOOK_AHEAD, STEERING_LOOK_AHEAD_TIME * g_Player.m_fSpeed);
    DV vAhead{}, vAlong{};
    g_BezierMgr.GetPointAtDistance(g_Player.m_szStartPath, g_Player.m_dPathProgress + dLookAhead,
                                   &vAhead, &vAlong);
    const DV vAside = plat::Normalize(plat::Cross(plat::AXIS_Y, vAlong));
    vAhead += vAside * ChooseLane(vAside);
    const DV vToAhead = vAhead - g_Player.m_vPosition;
    const float fAngle = std::atan2(plat::Dot(vToAhead, g_Player.m_vRight),
                                    plat::Dot(vToAhead, g_Player.m_vForward));
    const float fWanted =
        std::clamp(STEERING_GAIN * fAngle, -MAX_STEERING_INPUT, MAX_STEERING_INPUT);
    const float fShort = fWanted - g_Player.m_fSteeringInput;
    const int iToward = fShort > STEERING_SLACK ? 1 : fShort < -STEERING_SLACK ? -1 : 0;
    // The bottle turns the keys round while it lasts, and a driver who knows it holds the other.
    PressSteeringKey(g_Player.m_fBottle > 0.0f ? -iToward : iToward);
}

// The sideways offset from the path to drive at: the path itself, or a lane beside a car close
// ahead on it, on the side away from that car, kept until the way is clear.
float CScriptedGame::ChooseLane(const DV &vAside) {
    float fBlocking = 0.0f;
    bool bBlocked = false;
    for (const strRaceCar &car : g_RaceCarMgr.m_Cars) {
        if (!car.m_bUsed) {
            continue;
        }
        const DV vToCar = car.m_vPosition - g_Player.m_vPosition;
        const float fAhead = plat::Dot(vToCar, g_Player.m_vForward);
        const float fSide = plat::Dot(vToCar, vAside);
        if (fAhead > 0.0f && fAhead < OVERTAKE_LOOK_AHEAD &&
            std::fabs(fSide - m_Run.fLane) < OVERTAKE_CLEARANCE) {
            bBlocked = true;
            fBlocking = fSide;
        }
    }
    // Held up with no car seen ahead (one alongside, or a fence): try the other side.
    m_Run.iSlowFrames = g_Player.m_fSpeed < STUCK_SPEED ? m_Run.iSlowFrames + 1 : 0;
    if (m_Run.iSlowFrames > STUCK_FRAMES) {
        m_Run.iSlowFrames = 0;
        m_Run.fLane = m_Run.fLane > 0.0f ? -OVERTAKE_LANE : OVERTAKE_LANE;
        m_Run.iLaneFrames = 0;
    } else if (bBlocked) {
        m_Run.fLane = fBlocking > 0.0f ? -OVERTAKE_LANE : OVERTAKE_LANE;
        m_Run.iLaneFrames = 0;
    } else if (m_Run.fLane != 0.0f && ++m_Run.iLaneFrames > OVERTAKE_FRAMES) {
        m_Run.fLane = 0.0f;
    }
    return m_Run.fLane;
}

void CScriptedGame::PressSteeringKey(int iDirection) {
    if (iDirection == m_Run.iSteeringKey) {
        return;
    }
    if (m_Run.iSteeringKey != 0) {
        plat::InjectKey(g_hWnd, m_Run.iSteeringKey < 0 ? plat::SCAN_LEFT : plat::SCAN_RIGHT,
                        plat::KeyAction::Release);
    }
    if (iDirection != 0) {
        plat::InjectKey(g_hWnd, iDirection < 0 ? plat::SCAN_LEFT : plat::SCAN_RIGHT,
                        plat::KeyAction::Press);
    }
    m_Run.iSteeringKey = iDirection;
}

void CScriptedGame::Observe() {
    const strGameSighting seen = LookAtGame();
    for (const uint32_t dwFrame : TRACED_LEVEL_FRAMES) {
        if (seen.dwLevelFrame >= dwFrame &&
            (m_Run.seen.dwLevelFrame < dwFrame || seen.dwLevelFrame < m_Run.seen.dwLevelFrame)) {
            Trace("levelframe " + std::to_string(dwFrame));
        }
    }
    if (seen.iCountdown != m_Run.seen.iCountdown && seen.iCountdown >= 0) {
        Trace("countdown " + std::to_string(seen.iCountdown));
    }
    if (seen.bRacing && !m_Run.seen.bRacing) {
        Trace("racing");
    }
    TraceKnocks(seen);
    // A profile chosen in the menu marks the race as over too, with no race run.
    const bool bRaceWasOn = m_Run.seen.bRacing || m_Run.seen.iCountdown >= 0;
    if (seen.bRaceOver && !m_Run.seen.bRaceOver && bRaceWasOn) {
        char szLine[64];
        std::snprintf(szLine, sizeof(szLine), "race_over %.2f result %d", g_Player.m_fRaceClock,
                      seen.iResult);
        Trace(szLine);
    }
    if (seen.iMoney != m_Run.seen.iMoney) {
        Trace("money " + std::to_string(seen.iMoney));
    }
    // Last, so that what made the screen change comes before it.
    if (seen.iScreen != m_Run.seen.iScreen) {
        Trace(seen.iScreen < 0 ? "menu closed" : "screen " + std::to_string(seen.iScreen));
    }
    m_Run.seen = seen;
}

// A line for each knock the player was paid for since the last frame. A profile chosen or
// loaded changes the knock money without a knock, so only a rise by whole knocks counts.
void CScriptedGame::TraceKnocks(const strGameSighting &seen) {
    const float fObjectMoney = seen.fKnockMoney - m_Run.seen.fKnockMoney;
    if (seen.iScreen < 0 && fObjectMoney > 0.0f) {
        for (int i = 0; i < static_cast<int>(std::lround(fObjectMoney / OBJECT_KNOCK_MONEY)); ++i) {
            Trace("knock object");
        }
    }
    for (int i = m_Run.seen.iTrafficKnocks; i < seen.iTrafficKnocks; ++i) {
        Trace("knock traffic");
    }
}

void CScriptedGame::Trace(const std::string &sEvent) {
    if (m_Run.pTrace) {
        std::fprintf(m_Run.pTrace, "%d %lld %s\n", m_Run.iFrame,
                     static_cast<long long>(SoundSampleIndex()), sEvent.c_str());
        std::fflush(m_Run.pTrace);
    }
    if (m_Options.szPictures && m_Run.bRunning) {
        SavePicture(sEvent);
    }
}

void CScriptedGame::SavePicture(const std::string &sEvent) {
    if (!g_pD3DInterface) {
        return;
    }
    gfx::Device &device = *g_pD3DInterface;
    const gfx::Ref<gfx::Surface> pBack = device.GetBackBuffer();
    const gfx::Ref<gfx::Surface> pCopy = device.CreateSystemSurface(
        "Picture", pBack->GetWidth(), pBack->GetHeight(), pBack->GetFormat());
    if (device.GetRenderTargetData(pBack.Get(), pCopy.Get()) != gfx::Result::Ok) {
        return;
    }
    std::string sName = sEvent;
    for (char &c : sName) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    }
    char szFile[32];
    std::snprintf(szFile, sizeof(szFile), "%04d-%06d-", ++m_Run.iPicture, m_Run.iFrame);
    const std::filesystem::path path =
        std::filesystem::path(m_Options.szPictures) / (szFile + sName + ".png");
    std::filesystem::create_directories(path.parent_path());
    const std::string sPng =
        plat::EncodePng(pCopy->GetWidth(), pCopy->GetHeight(), pCopy->GetPixels());
    std::ofstream(path, std::ios::binary).write(sPng.data(), static_cast<long>(sPng.size()));
}

void CScriptedGame::ReportTimeout(const strScriptEvent &event) {
    m_Run.bTimedOut = true;
    const std::string sLine = "line " + std::to_string(event.iLine) + " \"" + event.szText +
                              "\" waited " + std::to_string(event.iTimeout) + " frames";
    Trace("timeout: " + sLine);
    std::fprintf(stderr, "Script %s: %s; \"%s\" holds the trace\n", m_Options.szScript,
                 sLine.c_str(), TRACE_FILE);
}
