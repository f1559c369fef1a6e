// Whether the test was built with AddressSanitizer, by g++ or by clang: it reserves terabytes of
// address space for its shadow memory and draws some three times slower.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNEL_SANITIZED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(TARNEL_SANITIZED)
#define TARNEL_SANITIZED
#endif

namespace tarnel::test {

#ifdef TARNEL_SANITIZED
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif

}  // namespace tarnel::test
