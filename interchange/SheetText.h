// What the spreadsheet readers share: a number as a sheet shows it.
#pragma once

#include <string>
#include <string_view>

namespace tarnel {

// A number cell's stored value as the sheet shows it: "6", "0.5", never "6.0"; the value as it
// stands where it is no number.
std::string ShownNumber(std::string_view value);

}  // namespace tarnel
