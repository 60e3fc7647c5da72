// audio/RadioMgr.h: radio stations and the objects they sound from
//
// Stations are read from "scripts\radio\*.txt" at every world start and freed at its end. The
// channels bind a sound to an object; the engine stops them when the object goes.
#pragma once

#include <cstdint>

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

struct strSound;

constexpr int MAX_RADIO_TRACKS = 8;
constexpr int MAX_RADIO_CHANNELS = 8;
constexpr int MAX_RADIO_NAME = 64;
constexpr int MAX_RADIO_TRACK_NAME = 256;
constexpr float DEFAULT_RADIO_RANGE = 640.0f;
constexpr float DEFAULT_RADIO_VOLUME = 1.0f;

struct strRadioStation {
    char szName[MAX_RADIO_NAME] = {};
    uint32_t dwTracks = 0;
    char szTracks[MAX_RADIO_TRACKS][MAX_RADIO_TRACK_NAME] = {};
    uint8_t bLoop[MAX_RADIO_TRACKS] = {};
    float fRange[MAX_RADIO_TRACKS] = {};
    float fVolume[MAX_RADIO_TRACKS] = {};
    strRadioStation *pPrev = nullptr;
    strRadioStation *pNext = nullptr;
};

struct strRadioChannel {
    bool bActive = false;
    uint32_t dwState = 0;
    HOBJECT hObject = nullptr;
    strSound *pSound = nullptr; // the channel's own while it is active
};

class ERadioMgr : plat::NoCopy {
public:
    void OnEnterWorld();
    void LoadStations();
    void LoadStationFile(const char *szPath);
    strRadioStation *AddStation();
    void StopObjectChannels(HOBJECT hObject);
    void Release();

    strRadioStation *m_pStations = nullptr; // the newest first
    strRadioChannel m_Channels[MAX_RADIO_CHANNELS];

private:
    void StopChannel(strRadioChannel &channel);
    void ReadStationLine(const char *szLine, strRadioStation **ppCurrent);
};

extern ERadioMgr g_RadioMgr;
