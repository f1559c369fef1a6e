// The printable test's font on Linux: Debian's Liberation fonts, a dependency of the package.
#include "Interchange.h"

namespace tarnel {

std::string TExportDetails::DefaultFontFolder() {
    return "/usr/share/fonts/truetype/liberation";
}

}  // namespace tarnel
