#pragma once
// DURUZI_SOUS_ASAN is defined in a build with AddressSanitizer (scripts/test.sh --sanitize): the
// allocator is then the sanitizer's, and the C library's heap limits and figures say nothing of it.

#if defined(__SANITIZE_ADDRESS__)
#define DURUZI_SOUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DURUZI_SOUS_ASAN 1
#endif
#endif
