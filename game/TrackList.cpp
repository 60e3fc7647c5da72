#include "game/TrackList.h"

#include <utility>

CTrackList g_TrackList;

void CTrackList::Load() {
    // TODO: read "scripts\trasy.txt".
}

const strTrack *CTrackList::FindByRow(int iRow) const {
    return iRow >= 0 && std::cmp_less(iRow, m_dwTrasy) ? &m_Tracks[iRow] : nullptr;
}
