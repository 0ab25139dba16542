// renameat2 for C libraries that lack it (the browser build's): it reports ENOSYS, so callers take
// the path they already have for file systems that cannot refuse to replace on rename.
#pragma once

#include <stdio.h>

#include <cerrno>

#if defined(__EMSCRIPTEN__)
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif
inline int renameat2(int, const char*, int, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}
#endif
