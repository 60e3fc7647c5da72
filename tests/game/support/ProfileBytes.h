// tests/game/support/ProfileBytes.h: profile files built from the layout's offsets alone
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

// A profile file built from the layout's table of offsets alone, as another program would.
class ProfileBytes {
public:
    static constexpr size_t RECORD = 4; // the version comes first
    // The five tractors take 5 x 2204 = 11020 bytes, from 4 + 1072 = 1076 up to 12096.
    static constexpr size_t TRACTORS = RECORD + 1072, TRACTOR_SIZE = 2204;

    // Every byte starts as zero, so a field nobody sets reads as 0. The setters only overwrite in
    // place, so the size stays 12256.
    ProfileBytes() : m_sBytes(12256, '\0') { Int(0, 33); }

    // The defaults of a fresh profile, as the layout gives them.
    static ProfileBytes Defaults() {
        ProfileBytes b;
        for (int i = 0; i < 60; ++i) {
            b.Float(RECORD + 548 + 4 * i, 1800.0f);
        }
        b.Int(RECORD + 1060, 21000);
        b.Int(RECORD + 1064, -1);
        b.Int(RECORD + 12100, -1);
        const int engine1[] = {1500, 1500, 2000, 2500, 3000};
        const int engine2[] = {2000, 2000, 2500, 3000, 3500};
        const int brakes[] = {1000, 1000, 1500, 2000, 2500};
        const char *models[] = {"artus", "lens", "metz", "jim", "fort"};
        const char *loops[] = {"02", "02", "04", "04", "04"};
        const int prices[] = {20000, 20000, 25000, 30000, 30000};
        const float drive[] = {0.9f, 0.86f, 0.8f, 0.75f, 0.7f};
        const float second[] = {0.9f, 0.9f, 0.8f, 0.6f, 0.6f};
        const float third[] = {1.2f, 3.0f, 3.4f, 4.0f, 4.0f};
        for (int i = 0; i < 5; ++i) {
            // Three runs of five ints lie back to back: 12104 + 20 = 12124 and 12124 + 20 = 12144.
            b.Int(RECORD + 12104 + 4 * i, engine1[i]);
            b.Int(RECORD + 12124 + 4 * i, engine2[i]);
            b.Int(RECORD + 12144 + 4 * i, brakes[i]);

            const size_t t = TRACTORS + TRACTOR_SIZE * i;
            // The sound files count from 1 but the index and the name count from 0, so "Tractor 0"
            // gets horn1.wav.
            const std::string n = std::to_string(i + 1);
            b.Int(t, i);
            b.Text(t + 4, "Tractor " + std::to_string(i));
            b.Text(t + 68, std::string("prefabs\\traktory\\") + models[i] + "_nocenter.X");
            b.Text(t + 324, i == 3 ? "prefabs\\traktory\\ken-kierownica_nocenter.x"
                                   : "prefabs\\traktory\\kierownica_nocenter.x");
            // Twelve texts of 64 bytes fill 580 up to 1348, where the horn's path begins.
            for (int k = 0; k < 12; ++k) {
                b.Text(t + 580 + 64 * k, "hud_car_ja.tga");
            }
            b.Text(t + 1348, "sounds\\horn" + n + ".wav");
            b.Text(t + 1604, "sounds\\engine_start0" + n + ".wav");
            b.Text(t + 1860, std::string("sounds\\engine_idle") + loops[i] + ".wav");
            b.Int(t + 2116, prices[i]);
            // A single byte, 1 for tractors 2 to 4; the next field still starts four bytes on.
            b.m_sBytes[t + 2120] = i >= 2;
            b.Float(t + 2124, 37500.0f);
            b.Float(t + 2128, drive[i]);
            b.Float(t + 2132, second[i]);
            b.Float(t + 2136, third[i]);
        }
        return b;
    }

    // Copies in the machine's own byte order and checks no range: all four bytes must lie inside
    // the file.
    void Int(size_t uOffset, int32_t iValue) { std::memcpy(&m_sBytes[uOffset], &iValue, 4); }
    void Float(size_t uOffset, float fValue) { std::memcpy(&m_sBytes[uOffset], &fValue, 4); }
    void Byte(size_t uOffset, uint8_t uValue) { m_sBytes[uOffset] = static_cast<char>(uValue); }
    // Writes no terminator and clears nothing after the text. It relies on the zeros already
    // there, so a short text put over a longer one would keep the old tail.
    void Text(size_t uOffset, const std::string &sText) {
        std::memcpy(&m_sBytes[uOffset], sText.data(), sText.size());
    }

    std::string m_sBytes;
};

// The first offset at which the two differ, npos when they are equal.
inline size_t FirstDifference(const std::string &a, const std::string &b) {
    // The form with both ends stops at the shorter string, so a prefix differs at its own length:
    // "ab" against "abc" gives 2.
    const auto [itA, itB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return itA == a.end() && itB == b.end() ? std::string::npos : size_t(itA - a.begin());
}
