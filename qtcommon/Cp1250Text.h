// Question files' Windows-1250 bytes as the desktop programs' Qt texts, and back.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tarnel {

QString FromCp1250(std::string_view bytes);

// A character Windows-1250 lacks becomes "?"; the question fields never hold one.
std::string ToCp1250(const QString& text);

}  // namespace tarnel
