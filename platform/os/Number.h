// platform/os/Number.h: numbers to and from text, with a decimal point in every locale
#pragma once

#include <cstdarg>
#include <string>

namespace plat {

// Whether a decimal number follows the leading white space. "nan" and "inf" are not numbers.
bool StartsWithNumber(const char *szText);

// The decimal number at the start of the text, 0 when there is none. A number beyond the range
// of the type gives the nearest value in it, so no text yields an infinity or a NaN.
int ParseInt(const char *szText);
float ParseFloat(const char *szText);
double ParseDouble(const char *szText);

// A cast to int that is defined for every input: it saturates, and a NaN gives 0.
int TruncateToInt(double dValue);

std::string Format(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));
std::string FormatList(const char *szFormat, va_list args) __attribute__((format(printf, 1, 0)));

} // namespace plat
