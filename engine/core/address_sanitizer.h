// SQUADRUN_ADDRESS_SANITIZER is 1 in builds under AddressSanitizer. GCC and newer clang define
// __SANITIZE_ADDRESS__; clang 14 (the fuzz build's) only answers __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define SQUADRUN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SQUADRUN_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef SQUADRUN_ADDRESS_SANITIZER
#define SQUADRUN_ADDRESS_SANITIZER 0
#endif
