/*
 * Reads radio stations from text files into a linked list and shuts down the sounds that radio
 * objects play. OnEnterWorld leads through LoadStations and LoadStationFile to ReadStationLine,
 * which builds up one strRadioStation line by line. The channels in m_Channels each tie a sound
 * handle from g_SoundMgr to an object, and StopChannel is the one place here that clears them.
 * Loading only adds to m_pStations, so Release has to run between two worlds or the stations of
 * the first would still be listed.
 */
#include "audio/RadioMgr.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "audio/SoundMgr.h"
#include "platform/os/File.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "shell/Text.h"

ERadioMgr g_RadioMgr;

namespace {

constexpr const char *RADIO_FOLDER = "scripts\\radio";
constexpr int MAX_STATION_LINE = 256;

// A range or volume that is not a number or out of its sense keeps the default, with a line.
bool IsSensibleRange(float fRange) {
    // Text such as "inf" is a number to atof and would pass the lower bound alone, so the finite
    // check is what rejects it.
    return std::isfinite(fRange) && fRange >= MIN_SOUND_RANGE;
}

bool IsSensibleVolume(float fVolume) {
    return std::isfinite(fVolume) && fVolume >= 0.0f && fVolume <= 1.0f;
}

} // namespace

void ERadioMgr::OnEnterWorld() {
    LoadStations();
}

void ERadioMgr::LoadStations() {
    const std::string sPattern = std::string(RADIO_FOLDER) + "\\*.txt";
    for (const plat::DirectoryEntry &entry : plat::FindFiles(sPattern.c_str())) {
        if (entry.sName.starts_with('.') || entry.bDirectory) {
            continue;
        }
        // The entry's name is joined to the folder again because the search result is used here as
        // a bare file name.
        LoadStationFile((std::string(RADIO_FOLDER) + "\\" + entry.sName).c_str());
    }
}

void ERadioMgr::LoadStationFile(const char *szPath) {
    if (!szPath || !szPath[0]) {
        return;
    }
    const plat::FilePtr pFile = plat::OpenFile(szPath, "rt");
    if (!pFile) {
        g_Console.Print3("Failed to open", " ", ("\"" + std::string(szPath) + "\"").c_str());
        return;
    }
    // Starting from null for each file keeps setting lines above the first "radio" line from
    // changing the last station of the file before.
    strRadioStation *pCurrent = nullptr;
    char szLine[MAX_STATION_LINE + 1];
    while (ReadScriptLine(pFile.get(), szLine, MAX_STATION_LINE)) {
        ReadStationLine(szLine, &pCurrent);
    }
}

// The caller's pointer carries the state between lines: "radio" opens a station, "track" appends
// to it, and "range", "loop" and "volume" change the track added last. For example "radio A",
// "track x.wav", "loop" ends with dwTracks 1 and bLoop[0] 1. Lines with another first word are
// ignored.
void ERadioMgr::ReadStationLine(const char *szLine, strRadioStation **ppCurrent) {
    if (FirstWordIs(szLine, "radio")) {
        *ppCurrent = AddStation();
        CopyToField("radio", (*ppCurrent)->szName, TextAfterFirstWord(szLine));
        return;
    }
    strRadioStation *pStation = *ppCurrent;
    if (!pStation) {
        return;
    }
    if (FirstWordIs(szLine, "track")) {
        // The track arrays have MAX_RADIO_TRACKS slots, so a ninth "track" line is dropped instead
        // of written past their end.
        if (pStation->dwTracks < MAX_RADIO_TRACKS) {
            CopyToField("track", pStation->szTracks[pStation->dwTracks],
                        TextAfterFirstWord(szLine));
            ++pStation->dwTracks;
        }
        return;
    }
    // With no track yet, the unsigned subtraction below would wrap to 4294967295 and index far
    // outside the arrays.
    if (pStation->dwTracks == 0) {
        return;
    }
    const uint32_t uLast = pStation->dwTracks - 1;
    if (FirstWordIs(szLine, "range")) {
        // Text without a leading number comes back from atof as 0, which is below MIN_SOUND_RANGE,
        // so the default stays.
        const float fRange = static_cast<float>(std::atof(TextAfterFirstWord(szLine)));
        if (IsSensibleRange(fRange)) {
            pStation->fRange[uLast] = fRange;
        } else {
            g_Console.Printf("Radio %s: range \"%s\" is no range; %g is kept", pStation->szName,
                             TextAfterFirstWord(szLine), pStation->fRange[uLast]);
        }
    } else if (FirstWordIs(szLine, "loop")) {
        pStation->bLoop[uLast] = 1;
    } else if (FirstWordIs(szLine, "volume")) {
        const float fVolume = static_cast<float>(std::atof(TextAfterFirstWord(szLine)));
        if (IsSensibleVolume(fVolume)) {
            pStation->fVolume[uLast] = fVolume;
        } else {
            g_Console.Printf("Radio %s: volume \"%s\" is not within 0 to 1; %g is kept",
                             pStation->szName, TextAfterFirstWord(szLine),
                             pStation->fVolume[uLast]);
        }
    }
}

// The new station becomes the list's head and stays owned by the manager; the returned pointer is
// good until Release.
strRadioStation *ERadioMgr::AddStation() {
    auto *pStation = new strRadioStation;
    g_Debug.AddAllocation("strRadioStation");
    // All slots get their defaults now, because a track line sets only the name and the struct
    // itself starts these values at zero.
    for (int i = 0; i < MAX_RADIO_TRACKS; ++i) {
        pStation->fRange[i] = DEFAULT_RADIO_RANGE;
        pStation->fVolume[i] = DEFAULT_RADIO_VOLUME;
    }
    pStation->pNext = m_pStations;
    if (m_pStations) {
        m_pStations->pPrev = pStation;
    }
    m_pStations = pStation;
    return pStation;
}

void ERadioMgr::StopChannel(strRadioChannel &channel) {
    channel.bActive = false;
    if (channel.pSound) {
        // The handle must be stopped and released before it is cleared, since the channel owns the
        // sound and nothing else here would free it.
        g_SoundMgr.StopSound(channel.pSound);
        g_SoundMgr.ReleaseSound(channel.pSound);
        channel.pSound = nullptr;
    }
    channel.hObject = nullptr;
    channel.dwState = 0;
}

void ERadioMgr::StopObjectChannels(HOBJECT hObject) {
    if (!hObject) {
        return;
    }
    // The loop goes on after a match because one object may hold several channels.
    for (strRadioChannel &channel : m_Channels) {
        if (channel.bActive && channel.hObject == hObject) {
            StopChannel(channel);
        }
    }
}

void ERadioMgr::Release() {
    for (strRadioChannel &channel : m_Channels) {
        if (channel.bActive) {
            StopChannel(channel);
        }
    }
    while (m_pStations) {
        // The link is read before the delete, as it lies inside the station being freed. The list
        // ends up null, so a second call does nothing.
        strRadioStation *pNext = m_pStations->pNext;
        delete m_pStations;
        g_Debug.RemoveAllocation("strRadioStation");
        m_pStations = pNext;
    }
}
