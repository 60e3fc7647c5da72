/*
 * Wraps the C library's conversions so that they run in the "C" locale and stay within range.
 * ParseFloat narrows the result of ParseDouble, which lets StartsWithNumber screen the text first;
 * Format passes its arguments on to FormatList.
 */
#include "platform/os/Number.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/Ascii.h"

namespace plat {
namespace {

locale_t CLocale() {
    // Made once at first use and kept for the life of the process.
    static const locale_t s_Locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return s_Locale;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

const char *SkipSpaceAndSign(const char *szText) {
    szText += std::strspn(szText, " \t\r\n");
    return *szText == '+' || *szText == '-' ? szText + 1 : szText;
}

bool HasHexPrefix(const char *szText) {
    const char *szDigits = SkipSpaceAndSign(szText);
    return szDigits[0] == '0' && ToLowerAscii(szDigits[1]) == 'x';
}

} // namespace

bool StartsWithNumber(const char *szText) {
    if (!szText) {
        return false;
    }
    const char *szDigits = SkipSpaceAndSign(szText);
    // "-.5" counts as a number, a lone "." does not.
    return IsDigit(szDigits[0]) || (szDigits[0] == '.' && IsDigit(szDigits[1]));
}

int ParseInt(const char *szText) {
    if (!szText) {
        return 0;
    }
    const long lValue = strtol_l(szText, nullptr, 10, CLocale());
    // Where long has 64 bits, "3000000000" gets through strtol and becomes 2147483647 here.
    return static_cast<int>(std::clamp<long>(lValue, INT_MIN, INT_MAX));
}

float ParseFloat(const char *szText) {
    return static_cast<float>(std::clamp<double>(ParseDouble(szText), -FLT_MAX, FLT_MAX));
}

double ParseDouble(const char *szText) {
    // strtod would also take "nan", "inf" and hexadecimal; "0x10" gives 0, as it does in ParseInt.
    if (!StartsWithNumber(szText) || HasHexPrefix(szText)) {
        return 0.0;
    }
    // An overflow such as "1e999" comes back as infinity and is clamped to DBL_MAX.
    return std::clamp(strtod_l(szText, nullptr, CLocale()), -DBL_MAX, DBL_MAX);
}

int TruncateToInt(double dValue) {
    // NaN is tested first because clamp would let it through to an undefined cast.
    return std::isnan(dValue) ? 0 : static_cast<int>(std::clamp<double>(dValue, INT_MIN, INT_MAX));
}

std::string Format(const char *szFormat, ...) {
    va_list args;
    va_start(args, szFormat);
    std::string sText = FormatList(szFormat, args);
    va_end(args);
    return sText;
}

std::string FormatList(const char *szFormat, va_list args) {
    // Switches the locale of this thread only, and it is put back before any return.
    const locale_t previous = uselocale(CLocale());
    char *szText = nullptr;
    const int iLength = vasprintf(&szText, szFormat, args);
    uselocale(previous);
    // After a failure the buffer pointer is not defined, so it is neither read nor freed.
    if (iLength < 0) {
        return {};
    }

    std::string sText(szText, iLength);
    std::free(szText);
    return sText;
}

} // namespace plat
