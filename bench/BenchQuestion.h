// The question every save case writes, and the bytes the game's format makes of it, which the
// floors write in its place.
#pragma once

#include <string>

#include "Question.h"

namespace tarnel::bench {

inline const TQuestion kQuestion{"Kolik je 2 + 2?", "3", "4", "", "", 2, ""};
inline const std::string kQuestionContents =
    "Vytvoreno programem Editor otazek v1.1\r\n2\r\nKolik je 2 + 2?\r\n3\r\n4\r\n\r\n\r\n0\r\n\r\n";

}  // namespace tarnel::bench
