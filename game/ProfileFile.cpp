/*
 * Turns a strProfile into the fixed byte record of a save file and back, checking the ranges of
 * its fields on the way in. TransferProfile names the fields in file order and is compiled once
 * for CRecordWriter and once for CRecordReader, which offer the same calls. Both count the bytes
 * they have passed, and At() compares that count with the known offsets. The reader does not stop
 * at a problem: it remembers that a read failed and which value was first out of range, and
 * ReadProfileFile looks at both after the walk before it hands the profile over.
 */
#include "game/ProfileFile.h"

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "game/ProfileMgr.h"
#include "platform/os/Number.h"
#include "shell/FileIO.h"

namespace {

// What a field may hold: the values the game itself can write there. A file holding anything
// else did not come from the game, and is refused whole.
struct strIntRange {
    // 64 bits wide, so that one type covers the signed fields and the unsigned counters up to
    // 4294967295.
    int64_t iLowest, iHighest;
};
struct strFloatRange {
    float fLowest, fHighest; // and never NaN or infinite
};

constexpr strIntRange SUM = {0, INT32_MAX};    // money and prices: nothing is bought on credit
constexpr strIntRange COUNT = {0, UINT32_MAX}; // the pickup counters only ever grow
constexpr strIntRange PLACE = {0, 3};          // 0 for none
constexpr strIntRange DIFFICULTY = {NO_DIFFICULTY, 2};
constexpr strIntRange OWNED_COUNT = {0, MAX_TRACTORS};
// The upper end guards an index: the profile manager looks up m_bOwned at this number once it has
// ruled out NO_TRACTOR.
constexpr strIntRange CURRENT_TRACTOR = {NO_TRACTOR, MAX_TRACTORS - 1};
constexpr strIntRange MODEL = {0, MAX_TRACTORS - 1};
constexpr strIntRange ENGINE_LEVEL = {0, 2};
constexpr strIntRange CHASSIS_LEVEL = {0, 3}; // what the truck's tuning tells apart
constexpr strIntRange BRAKE_LEVEL = {0, 1};
constexpr strIntRange PAINT = {0, 12}; // the garage's models have at most 13 paints
constexpr strIntRange HAT = {0, 3};
constexpr strIntRange BODY = {0, 7};
constexpr strIntRange HEAD = {0, 4};

constexpr strFloatRange SECONDS = {0.0f, FLT_MAX};
constexpr strFloatRange AMOUNT = {0.0f, FLT_MAX}; // damage, money from knocks
constexpr strFloatRange ANY_NUMBER = {-FLT_MAX, FLT_MAX};
// The game never changes these two: a drive factor above 1 or a boost of more than double the
// torque is no tractor of its own.
constexpr strFloatRange FACTOR = {0.0f, 1.0f};
constexpr strFloatRange COLOUR = {0.0f, 1.0f};

constexpr int MAX_PLAYER_NAME = 31; // what the name editor lets the player type

// One walk over the layout (TransferProfile) serves both ways, so that reading and writing
// cannot drift apart. At() holds the walk to the record's offsets.
class CRecordWriter {
public:
    explicit CRecordWriter(FILE *pFile) : m_pFile(pFile) {}

    // The name and the range are there so that the walk can make the same call on either class.
    // Nothing is checked when writing, so the game has to keep its fields within their ranges: the
    // reader refuses a file with one outside.
    void Int(const int32_t &iValue, const char *, strIntRange) {
        WriteInt(m_pFile, iValue);
        m_iOffset += 4;
    }
    void Dword(const uint32_t &dwValue, const char *szField, strIntRange range) {
        Int(static_cast<int32_t>(dwValue), szField, range);
    }
    void Float(const float &fValue, const char *, strFloatRange) {
        WriteFloat(m_pFile, fValue);
        m_iOffset += 4;
    }
    void Flag(const bool &bValue, const char *) {
        WriteBool(m_pFile, bValue);
        m_iOffset += 1;
    }
    void Byte(const uint8_t &uValue) { Bytes(&uValue, 1); }
    // The whole array goes out, including the bytes after the terminator, so the array's length is
    // the field's size in the file and changing it moves everything behind it.
    template <int N>
    void Text(const char (&szField)[N], const char *, int = N - 1) {
        Bytes(szField, N);
    }
    void Pad(int iBytes) {
        // One call can pad at most 8 bytes; the walk asks for 2 or 3.
        static constexpr uint8_t ZEROS[8] = {};
        Bytes(ZEROS, iBytes);
    }
    // With NDEBUG the assert vanishes and the parameter has no use, hence the attribute. Otherwise
    // it stops at the first block whose fields no longer add up to the offset.
    void At([[maybe_unused]] int iOffset) const { assert(m_iOffset == iOffset); }

private:
    void Bytes(const void *pBytes, int iCount) {
        WriteBytes(m_pFile, pBytes, iCount);
        m_iOffset += iCount;
    }

    FILE *m_pFile;
    int m_iOffset = 0;
};

// Reads into a copy, so a short or refused file changes nothing. The first value out of its
// range is kept as the fault, named by its field and its byte in the file.
class CRecordReader {
public:
    explicit CRecordReader(FILE *pFile) : m_pFile(pFile) {}

    void Int(int32_t &iValue, const char *szField, strIntRange range) {
        // Taken before Keep moves the offset on, so that a fault names the value's first byte.
        const int iAt = FileByte();
        Keep(ReadInt(m_pFile, &iValue), 4);
        CheckInt(szField, iAt, iValue, range);
    }
    void Dword(uint32_t &dwValue, const char *szField, strIntRange range) {
        const int iAt = FileByte();
        int32_t iValue = 0;
        Keep(ReadInt(m_pFile, &iValue), 4);
        dwValue = static_cast<uint32_t>(iValue);
        // Checks the unsigned value: as int32_t, a count above 2147483647 would be negative and
        // fall below COUNT.
        CheckInt(szField, iAt, dwValue, range);
    }
    void Float(float &fValue, const char *szField, strFloatRange range) {
        const int iAt = FileByte();
        Keep(ReadFloat(m_pFile, &fValue), 4);
        // NaN compares false with both limits, so it needs the separate test.
        if (!std::isfinite(fValue) || fValue < range.fLowest || fValue > range.fHighest) {
            Fault(range.fHighest == FLT_MAX
                      ? plat::Format("the %s at byte %d is %g, not a number of at least %g",
                                     szField, iAt, fValue, range.fLowest)
                      : plat::Format("the %s at byte %d is %g, not a number from %g to %g", szField,
                                     iAt, fValue, range.fLowest, range.fHighest));
        }
    }
    void Flag(bool &bValue, const char *szField) {
        const int iAt = FileByte();
        uint8_t uByte = 0;
        Byte(uByte);
        bValue = uByte != 0;
        if (uByte > 1) {
            Fault(plat::Format("the %s at byte %d is %d, not 0 or 1", szField, iAt, uByte));
        }
    }
    void Byte(uint8_t &uValue) { Keep(ReadBytes(m_pFile, &uValue, 1), 1); }
    template <int N>
    void Text(char (&szField)[N], const char *szName, int iLongest = N - 1) {
        const int iAt = FileByte();
        Keep(ReadBytes(m_pFile, szField, N), N);
        // Looks for the terminator in the first iLongest + 1 bytes: a name limited to 31
        // characters must end by the 32nd byte, however long its field is.
        if (!std::memchr(szField, '\0', iLongest + 1)) {
            Fault(plat::Format("the %s at byte %d is longer than %d characters", szName, iAt,
                               iLongest));
        }
    }
    void Pad(int iBytes) {
        // The contents are dropped unchecked, so padding other than zeros does not refuse a file.
        // The buffer limits one call to 8 bytes.
        uint8_t skipped[8];
        Keep(ReadBytes(m_pFile, skipped, iBytes), iBytes);
    }
    // Checked only while the reads succeed; a short file is reported through IsRead instead.
    void At([[maybe_unused]] int iOffset) const { assert(!m_bRead || m_iOffset == iOffset); }
    bool IsRead() const { return m_bRead; }
    const std::string &GetFault() const { return m_sFault; }

private:
    // The money, at offset 1060 of the record, is thus reported at byte 1064.
    int FileByte() const { return 4 + m_iOffset; } // the version comes first
    void Keep(bool bRead, int iBytes) {
        // Once false it stays false, while the offset moves on regardless, so later fields keep
        // their proper positions.
        m_bRead = m_bRead && bRead;
        m_iOffset += iBytes;
    }
    void CheckInt(const char *szField, int iAt, int64_t iValue, strIntRange range) {
        if (iValue < range.iLowest || iValue > range.iHighest) {
            Fault(plat::Format("the %s at byte %d is %lld, not %lld to %lld", szField, iAt,
                               static_cast<long long>(iValue),
                               static_cast<long long>(range.iLowest),
                               static_cast<long long>(range.iHighest)));
        }
    }
    void Fault(std::string sFault) {
        if (m_sFault.empty()) {
            m_sFault = std::move(sFault);
        }
    }

    FILE *m_pFile;
    int m_iOffset = 0;
    bool m_bRead = true;
    std::string m_sFault;
};

// Five tractors fill the record from 1072 to 1072 + 5 * 2204 = 12092, the offset checked after
// them.
constexpr int TRACTOR_SIZE = 2204;
constexpr int FIRST_TRACTOR = 1072;

// iStart is this tractor's offset in the record, and the checks inside add to it: the second
// tractor starts at 3276, so its price is at 3276 + 2116 = 5392.
template <class Io, class Tractor>
void TransferTractor(Io &io, Tractor &t, int iStart) {
    io.Int(t.m_iModel, "tractor's model", MODEL);
    io.Text(t.m_szName, "tractor's name");
    io.Text(t.m_szModel, "tractor's model file");
    io.At(iStart + 324);
    io.Text(t.m_szSteeringWheel, "tractor's steering wheel");
    for (auto &szIcon : t.m_szHudIcons) {
        io.Text(szIcon, "tractor's HUD icon");
    }
    io.At(iStart + 1348);
    io.Text(t.m_szHorn, "tractor's horn");
    io.Text(t.m_szEngineStart, "tractor's engine start");
    io.Text(t.m_szEngineLoop, "tractor's engine sound");
    io.At(iStart + 2116);
    io.Int(t.m_iPrice, "tractor's price", SUM);
    io.Flag(t.m_bLocked, "tractor's lock");
    io.Pad(3);
    io.Float(t.m_fReserved1, "tractor's first reserved figure", ANY_NUMBER);
    io.Float(t.m_fDriveFactor, "tractor's drive factor", FACTOR);
    io.Float(t.m_fReserved2, "tractor's second reserved figure", ANY_NUMBER);
    io.Float(t.m_fReserved3, "tractor's third reserved figure", ANY_NUMBER);
    io.At(iStart + 2140);
    io.Dword(t.m_dwEngineLevel, "tractor's engine level", ENGINE_LEVEL);
    io.Int(t.m_iChassisLevel, "tractor's chassis level", CHASSIS_LEVEL);
    io.Dword(t.m_dwBrakeLevel, "tractor's brake level", BRAKE_LEVEL);
    io.Int(t.m_iPaint, "tractor's paint", PAINT);
    for (auto &fDamage : t.m_fDamage) {
        io.Float(fDamage, "tractor's damage", AMOUNT);
    }
    io.At(iStart + 2188);
    io.Float(t.m_fBoostTorque, "tractor's boost torque", FACTOR);
    io.Float(t.m_vColor.x, "tractor's colour", COLOUR);
    io.Float(t.m_vColor.y, "tractor's colour", COLOUR);
    io.Float(t.m_vColor.z, "tractor's colour", COLOUR);
    io.At(iStart + TRACTOR_SIZE);
}

template <class Io, class Profile>
void TransferTotals(Io &io, Profile &p) {
    io.At(12180);
    io.Flag(p.m_bAc10, "achievement flag");
    io.Byte(p.m_Reserved1);
    io.Flag(p.m_bAc03, "achievement flag");
    io.Flag(p.m_bAc04, "achievement flag");
    io.Float(p.m_fPlayingTime, "playing time", SECONDS);
    io.Flag(p.m_bAc17, "achievement flag");
    io.Flag(p.m_bAc08, "achievement flag");
    io.Pad(2);
    io.Float(p.m_fSkidTime, "skidding time", SECONDS);
    for (auto &bBought : p.m_bBoughtOnce) {
        io.Flag(bBought, "bought-once flag");
    }
    io.Flag(p.m_bAc02, "achievement flag");
    for (auto &uReserved : p.m_Reserved2) {
        io.Byte(uReserved);
    }
    io.Flag(p.m_bAc07, "achievement flag");
    io.At(12208);
    io.Float(p.m_fKnockMoney, "money from knocks", AMOUNT);
    // Each counter is followed by the flag of its achievement.
    for (auto [pdwCount, pbAwarded] :
         {std::pair{&p.m_dwBeans, &p.m_bAc21}, std::pair{&p.m_dwBottles, &p.m_bAc23},
          std::pair{&p.m_dwPlacesGained, &p.m_bAc25}, std::pair{&p.m_dwOil, &p.m_bAc28},
          std::pair{&p.m_dwHens, &p.m_bAc31}}) {
        // With its flag and padding each counter takes 8 bytes, so the five carry the offset from
        // 12212 to 12252, the end of the record.
        io.Dword(*pdwCount, "counter", COUNT);
        io.Flag(*pbAwarded, "achievement flag");
        io.Pad(3);
    }
    io.At(PROFILE_RECORD_SIZE);
}

// The order of the calls is the file format. A new or resized field shifts all that follows, so
// the At() numbers, PROFILE_RECORD_SIZE and PROFILE_VERSION have to change with it; the version is
// what turns away files of the former layout. Profile is deduced as const when writing.
template <class Io, class Profile>
void TransferProfile(Io &io, Profile &p) {
    io.Flag(p.m_bUsed, "used flag");
    io.Text(p.m_szName, "name", MAX_PLAYER_NAME);
    for (auto &iPlace : p.m_iBestPlace) {
        io.Int(iPlace, "best place", PLACE);
    }
    for (auto &fTime : p.m_fBestTime) {
        io.Float(fTime, "best time", SECONDS);
    }
    io.At(1060);
    io.Int(p.m_iMoney, "money", SUM);
    io.Int(p.m_iDifficulty, "difficulty", DIFFICULTY);
    io.Int(p.m_iOwnedCount, "owned count", OWNED_COUNT);
    for (int i = 0; i < MAX_TRACTORS; ++i) {
        TransferTractor(io, p.m_Tractors[i], FIRST_TRACTOR + i * TRACTOR_SIZE);
    }
    io.At(12092);
    for (auto &bOwned : p.m_bOwned) {
        io.Flag(bOwned, "owned flag");
    }
    io.Pad(3);
    io.Int(p.m_iCurrentTractor, "current tractor", CURRENT_TRACTOR);
    // The prices go out array by array, not tractor by tractor: 3 arrays of 5 prices take the 60
    // bytes from 12104 to 12164.
    for (auto *pPrices : {&p.m_iEngine1Price, &p.m_iEngine2Price, &p.m_iBrakePrice}) {
        for (auto &iPrice : *pPrices) {
            io.Int(iPrice, "upgrade price", SUM);
        }
    }
    io.At(12164);
    io.Flag(p.m_bLooksChosen, "looks-chosen flag");
    io.Pad(3);
    io.Int(p.m_iHat, "hat", HAT);
    io.Int(p.m_iBody, "farmer's body", BODY);
    io.Int(p.m_iHead, "farmer's head", HEAD);
    TransferTotals(io, p);
}

} // namespace

void WriteProfileFile(FILE *pFile, const strProfile &profile) {
    WriteInt(pFile, PROFILE_VERSION);
    CRecordWriter writer(pFile);
    TransferProfile(writer, profile);
}

bool ReadProfileFile(FILE *pFile, strProfile *pProfile, std::string *psFault) {
    int32_t iVersion = 0;
    // A file too short to hold a version ends here as well, with the same message.
    if (!ReadInt(pFile, &iVersion) || iVersion != PROFILE_VERSION) {
        *psFault = "it is of another version";
        return false;
    }
    strProfile read;
    CRecordReader reader(pFile);
    TransferProfile(reader, read);
    // Asked before GetFault, because the fields past the end of a short file were never read and
    // may have raised range faults of their own.
    if (!reader.IsRead()) {
        *psFault = "it is short";
        return false;
    }
    if (!reader.GetFault().empty()) {
        *psFault = reader.GetFault();
        return false;
    }
    *pProfile = read;
    return true;
}
