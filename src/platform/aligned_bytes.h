// Memory that reads land in. The kernel copies from the page cache several
// times faster into a buffer that starts on a 64-byte boundary than into
// one a few bytes past it; a large one starts on a page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

inline constexpr std::size_t kReadAlignment = 64;
inline constexpr std::size_t kPageBytes = 4096;

struct PageAlignedDelete {
  void operator()(unsigned char* bytes) const { ::operator delete[](bytes, std::align_val_t{kPageBytes}); }
};
using PageAlignedBytes = std::unique_ptr<unsigned char[], PageAlignedDelete>;

// size bytes starting on a page, uninitialised; running out of memory
// ends the run as any allocation does.
inline PageAlignedBytes NewPageAlignedBytes(std::size_t size) {
  return PageAlignedBytes(new (std::align_val_t{kPageBytes}) unsigned char[size]);
}

// How far past p the next 64-byte boundary lies (0 when p is on one).
inline std::size_t BytesToReadAlignment(const void* p) {
  return (kReadAlignment - reinterpret_cast<std::uintptr_t>(p) % kReadAlignment) % kReadAlignment;
}
