// The printable test's font on Linux: Debian's Liberation fonts, a dependency of the package.
#include "PrintableTest.h"

namespace tarnel {

std::string TPrintDetails::DefaultFontFolder() {
    return "/usr/share/fonts/truetype/liberation";
}

}  // namespace tarnel
