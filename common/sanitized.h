// WCET_SANITIZED: whether the build runs under AddressSanitizer.
#ifndef WCET_COMMON_SANITIZED_H
#define WCET_COMMON_SANITIZED_H

// The library's pools hand out memory they keep; under AddressSanitizer
// they allocate every element on its own instead, so that the sanitizer
// still sees each leak and each use after free.
#if defined(__SANITIZE_ADDRESS__)
#define WCET_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WCET_SANITIZED 1
#endif
#endif
#ifndef WCET_SANITIZED
#define WCET_SANITIZED 0
#endif

#endif
