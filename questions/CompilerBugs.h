// The compilers' own faults that the build works around, each at the narrowest place it can.
#pragma once

// GCC 12 at -O2 warns that a copy inside std::string may overlap itself, "accessing 2^63 or more
// bytes" (-Wrestrict from char_traits.h), where std::string gets a short literal or a literal
// prepended: GCC bug 105329. The code between these two marks is spared that warning alone;
// every other compiler sees nothing.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define TARNEL_GCC_BUG_105329_BEGIN \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define TARNEL_GCC_BUG_105329_END _Pragma("GCC diagnostic pop")
#else
#define TARNEL_GCC_BUG_105329_BEGIN
#define TARNEL_GCC_BUG_105329_END
#endif

// GCC 12 at -O2 warns that the members of a std::variant's alternative "may be used
// uninitialized" when a vector of such variants grows and moves them, though each member has
// its initializer: GCC bug 80635. Spared likewise between these marks.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define TARNEL_GCC_BUG_80635_BEGIN \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")
#define TARNEL_GCC_BUG_80635_END _Pragma("GCC diagnostic pop")
#else
#define TARNEL_GCC_BUG_80635_BEGIN
#define TARNEL_GCC_BUG_80635_END
#endif
