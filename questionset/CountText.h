// A count with its noun in the Czech form for it, as the windows show it: "1 otázka", "2 otázky",
// "5 otázek".
#pragma once

#include <QString>

#include <cstddef>

#include "CzechCount.h"

namespace tarnel {

inline QString CountText(std::size_t count, const char* one, const char* few, const char* many) {
    return QString::fromStdString(CzechCount(count, one, few, many));
}

}  // namespace tarnel
