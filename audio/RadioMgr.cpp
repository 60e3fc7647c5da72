#include "audio/RadioMgr.h"

ERadioMgr g_RadioMgr;

void ERadioMgr::OnEnterWorld() {
    // TODO: read the station files.
}

void ERadioMgr::Release() {
    // TODO: stop the channels and forget the stations.
}

void ERadioMgr::StopObjectChannels(HOBJECT) {
    // TODO: stop and release the channels that sound for the object.
}
