// The regional settings of a C library locale other than the process's own.
#pragma once

#include <clocale>

#include "RegionalSettings.h"

namespace tarnel {

TRegionalSettings RegionalSettingsOfLocale(locale_t locale);

}  // namespace tarnel
