#include "game/ProfileFile.h"

#include <cassert>
#include <cstdint>
#include <utility>

#include "game/ProfileMgr.h"
#include "shell/FileIO.h"

namespace {

// One walk over the layout (TransferProfile) serves both ways, so that reading and writing
// cannot drift apart. At() holds the walk to the record's offsets.
class CRecordWriter {
public:
    explicit CRecordWriter(FILE *pFile) : m_pFile(pFile) {}

    void Int(const int32_t &iValue) {
        WriteInt(m_pFile, iValue);
        m_iOffset += 4;
    }
    void Dword(const uint32_t &dwValue) { Int(static_cast<int32_t>(dwValue)); }
    void Float(const float &fValue) {
        WriteFloat(m_pFile, fValue);
        m_iOffset += 4;
    }
    void Flag(const bool &bValue) {
        WriteBool(m_pFile, bValue);
        m_iOffset += 1;
    }
    void Byte(const uint8_t &uValue) { Bytes(&uValue, 1); }
    template <int N>
    void Text(const char (&szField)[N]) {
        Bytes(szField, N);
    }
    void Pad(int iBytes) {
        static constexpr uint8_t ZEROS[8] = {};
        Bytes(ZEROS, iBytes);
    }
    void At([[maybe_unused]] int iOffset) const { assert(m_iOffset == iOffset); }

private:
    void Bytes(const void *pBytes, int iCount) {
        WriteBytes(m_pFile, pBytes, iCount);
        m_iOffset += iCount;
    }

    FILE *m_pFile;
    int m_iOffset = 0;
};

// Reads into a copy, so a short file changes nothing.
class CRecordReader {
public:
    explicit CRecordReader(FILE *pFile) : m_pFile(pFile) {}

    void Int(int32_t &iValue) { Keep(ReadInt(m_pFile, &iValue), 4); }
    void Dword(uint32_t &dwValue) {
        int32_t iValue = 0;
        Int(iValue);
        dwValue = static_cast<uint32_t>(iValue);
    }
    void Float(float &fValue) { Keep(ReadFloat(m_pFile, &fValue), 4); }
    void Flag(bool &bValue) {
        uint8_t uByte = 0;
        Byte(uByte);
        bValue = uByte != 0;
    }
    void Byte(uint8_t &uValue) { Keep(ReadBytes(m_pFile, &uValue, 1), 1); }
    template <int N>
    void Text(char (&szField)[N]) {
        Keep(ReadBytes(m_pFile, szField, N), N);
    }
    void Pad(int iBytes) {
        uint8_t skipped[8];
        Keep(ReadBytes(m_pFile, skipped, iBytes), iBytes);
    }
    void At([[maybe_unused]] int iOffset) const { assert(!m_bOk || m_iOffset == iOffset); }
    bool IsOk() const { return m_bOk; }

private:
    void Keep(bool bRead, int iBytes) {
        m_bOk = m_bOk && bRead;
        m_iOffset += iBytes;
    }

    FILE *m_pFile;
    int m_iOffset = 0;
    bool m_bOk = true;
};

constexpr int TRACTOR_SIZE = 2204;
constexpr int FIRST_TRACTOR = 1072;

template <class Io, class Tractor>
void TransferTractor(Io &io, Tractor &t, int iStart) {
    io.Int(t.m_iModel);
    io.Text(t.m_szName);
    io.Text(t.m_szModel);
    io.At(iStart + 324);
    io.Text(t.m_szSteeringWheel);
    for (auto &szIcon : t.m_szHudIcons) {
        io.Text(szIcon);
    }
    io.At(iStart + 1348);
    io.Text(t.m_szHorn);
    io.Text(t.m_szEngineStart);
    io.Text(t.m_szEngineLoop);
    io.At(iStart + 2116);
    io.Int(t.m_iPrice);
    io.Flag(t.m_bLocked);
    io.Pad(3);
    io.Float(t.m_fReserved1);
    io.Float(t.m_fDriveFactor);
    io.Float(t.m_fReserved2);
    io.Float(t.m_fReserved3);
    io.At(iStart + 2140);
    io.Dword(t.m_dwEngineLevel);
    io.Int(t.m_iChassisLevel);
    io.Dword(t.m_dwBrakeLevel);
    io.Int(t.m_iPaint);
    for (auto &fDamage : t.m_fDamage) {
        io.Float(fDamage);
    }
    io.At(iStart + 2188);
    io.Float(t.m_fBoostTorque);
    io.Float(t.m_vColor.x);
    io.Float(t.m_vColor.y);
    io.Float(t.m_vColor.z);
    io.At(iStart + TRACTOR_SIZE);
}

template <class Io, class Profile>
void TransferTotals(Io &io, Profile &p) {
    io.At(12180);
    io.Flag(p.m_bAc10);
    io.Byte(p.m_Reserved1);
    io.Flag(p.m_bAc03);
    io.Flag(p.m_bAc04);
    io.Float(p.m_fPlayingTime);
    io.Flag(p.m_bAc17);
    io.Flag(p.m_bAc08);
    io.Pad(2);
    io.Float(p.m_fSkidTime);
    for (auto &bBought : p.m_bBoughtOnce) {
        io.Flag(bBought);
    }
    io.Flag(p.m_bAc02);
    for (auto &uReserved : p.m_Reserved2) {
        io.Byte(uReserved);
    }
    io.Flag(p.m_bAc07);
    io.At(12208);
    io.Float(p.m_fKnockMoney);
    // Each counter is followed by the flag of its achievement.
    for (auto [pdwCount, pbAwarded] :
         {std::pair{&p.m_dwBeans, &p.m_bAc21}, std::pair{&p.m_dwBottles, &p.m_bAc23},
          std::pair{&p.m_dwPlacesGained, &p.m_bAc25}, std::pair{&p.m_dwOil, &p.m_bAc28},
          std::pair{&p.m_dwHens, &p.m_bAc31}}) {
        io.Dword(*pdwCount);
        io.Flag(*pbAwarded);
        io.Pad(3);
    }
    io.At(PROFILE_RECORD_SIZE);
}

template <class Io, class Profile>
void TransferProfile(Io &io, Profile &p) {
    io.Flag(p.m_bUsed);
    io.Text(p.m_szName);
    for (auto &iPlace : p.m_iBestPlace) {
        io.Int(iPlace);
    }
    for (auto &fTime : p.m_fBestTime) {
        io.Float(fTime);
    }
    io.At(1060);
    io.Int(p.m_iMoney);
    io.Int(p.m_iDifficulty);
    io.Int(p.m_iOwnedCount);
    for (int i = 0; i < MAX_TRACTORS; ++i) {
        TransferTractor(io, p.m_Tractors[i], FIRST_TRACTOR + i * TRACTOR_SIZE);
    }
    io.At(12092);
    for (auto &bOwned : p.m_bOwned) {
        io.Flag(bOwned);
    }
    io.Pad(3);
    io.Int(p.m_iCurrentTractor);
    for (auto *pPrices : {&p.m_iEngine1Price, &p.m_iEngine2Price, &p.m_iBrakePrice}) {
        for (auto &iPrice : *pPrices) {
            io.Int(iPrice);
        }
    }
    io.At(12164);
    io.Flag(p.m_bLooksChosen);
    io.Pad(3);
    io.Int(p.m_iHat);
    io.Int(p.m_iBody);
    io.Int(p.m_iHead);
    TransferTotals(io, p);
}

} // namespace

void WriteProfileFile(FILE *pFile, const strProfile &profile) {
    WriteInt(pFile, PROFILE_VERSION);
    CRecordWriter writer(pFile);
    TransferProfile(writer, profile);
}

bool ReadProfileFile(FILE *pFile, strProfile *pProfile) {
    int32_t iVersion = 0;
    if (!ReadInt(pFile, &iVersion) || iVersion != PROFILE_VERSION) {
        return false;
    }
    strProfile read;
    CRecordReader reader(pFile);
    TransferProfile(reader, read);
    if (!reader.IsOk()) {
        return false;
    }
    *pProfile = read;
    return true;
}
