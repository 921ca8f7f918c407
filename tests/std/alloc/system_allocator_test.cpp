// Which C allocation function each request reaches, observed by interposing
// the C allocator in this executable (the library's calls bind to these).
#include <errno.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "vorx/alloc/alloc/global.hpp"

// The sanitizers interpose the C allocator themselves; there these tests
// cannot see the calls and are skipped.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORX_ALLOCATOR_INTERPOSED 0
#else
#define VORX_ALLOCATOR_INTERPOSED 1
#endif

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

enum class Call { None, Malloc, Calloc, Realloc, PosixMemalign, Free };

struct Recorder {
  bool on = false;
  Call last = Call::None;
  size_t size = 0;
  size_t align = 0;
  // When set, the next posix_memalign hands out a block that ends right at a
  // page with no access, so that touching one byte beyond it faults.
  bool guarded = false;
  void* guard_region = nullptr;
  void* guarded_block = nullptr;
};
thread_local Recorder rec;

// Only the interposed allocator records (a sanitizer owns the C allocator).
[[maybe_unused]] void note(Call c, size_t size, size_t align = 0) {
  if (!rec.on) return;
  rec.last = c;
  rec.size = size;
  rec.align = align;
}

}  // namespace

#if VORX_ALLOCATOR_INTERPOSED
extern "C" {
void* malloc(size_t n) {
  note(Call::Malloc, n);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
  note(Call::Calloc, n * m);
  return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n) {
  note(Call::Realloc, n);
  return __libc_realloc(p, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
  note(Call::PosixMemalign, n, align);
  if (rec.on && rec.guarded) {
    rec.guarded = false;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    char* region = static_cast<char*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (region == MAP_FAILED) return ENOMEM;
    mprotect(region + page, page, PROT_NONE);
    rec.guard_region = region;
    rec.guarded_block = region + page - n;
    *out = rec.guarded_block;
    return 0;
  }
  void* p = __libc_memalign(align, n);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) {
  if (p != nullptr && p == rec.guarded_block) {
    munmap(rec.guard_region, 2 * static_cast<size_t>(sysconf(_SC_PAGESIZE)));
    rec.guarded_block = nullptr;
    return;
  }
  note(Call::Free, 0);
  __libc_free(p);
}
}
#endif

namespace {

struct Case {
  int line;
  size_t size;
  size_t align;
  Call expected;
  size_t expected_align;  // for posix_memalign
};

class SystemAllocator : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VORX_ALLOCATOR_INTERPOSED) GTEST_SKIP() << "the sanitizer owns the C allocator";
  }
  void TearDown() override { rec = Recorder{}; }
  static void start() {
    rec.last = Call::None;
    rec.on = true;
  }
  static void stop() { rec.on = false; }
};

TEST_F(SystemAllocator, PlainRequestsUseTheCAllocatorOnlyWhenTheAlignmentFits) {
  const Case cases[] = {
      {__LINE__, 0, 1, Call::Malloc, 0},
      {__LINE__, 24, 8, Call::Malloc, 0},
      {__LINE__, 8, 8, Call::Malloc, 0},
      // The alignment exceeds the size: malloc may hand out less.
      {__LINE__, 4, 8, Call::PosixMemalign, 8},
      {__LINE__, 1, 2, Call::PosixMemalign, 8},
      // 16 is beyond what the C allocator is relied on for.
      {__LINE__, 64, 16, Call::PosixMemalign, 16},
      {__LINE__, 4096, 4096, Call::PosixMemalign, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    start();
    void* p = __vorxc::__vorx_alloc(c.size, c.align);
    stop();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(rec.last, c.expected);
    EXPECT_EQ(rec.size, c.size);
    if (c.expected == Call::PosixMemalign) {
      EXPECT_EQ(rec.align, c.expected_align);
    }
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.align, 0u);
    start();
    __vorxc::__vorx_dealloc(p, c.size, c.align);
    stop();
    EXPECT_EQ(rec.last, Call::Free);
  }
}

TEST_F(SystemAllocator, ZeroedRequestsUseCallocOrClearAnAlignedBlock) {
  start();
  void* small = __vorxc::__vorx_alloc_zeroed(32, 8);
  stop();
  EXPECT_EQ(rec.last, Call::Calloc);
  __vorxc::__vorx_dealloc(small, 32, 8);

  // Dirty a block and give it back so the aligned path is likely to reuse it.
  void* dirty = __vorxc::__vorx_alloc(256, 64);
  memset(dirty, 0xAB, 256);
  __vorxc::__vorx_dealloc(dirty, 256, 64);
  start();
  auto* big = static_cast<unsigned char*>(__vorxc::__vorx_alloc_zeroed(256, 64));
  stop();
  EXPECT_EQ(rec.last, Call::PosixMemalign);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(big[i], 0) << i;
  __vorxc::__vorx_dealloc(big, 256, 64);
}

TEST_F(SystemAllocator, ReallocOfAnOverAlignedBlockCopiesOnlyTheNewSize) {
  auto* old = static_cast<unsigned char*>(__vorxc::__vorx_alloc(256, 32));
  for (int i = 0; i < 256; ++i) old[i] = static_cast<unsigned char>(i);
  // The new 64-byte block ends at an inaccessible page: copying the old
  // size would fault.
  rec.guarded = true;
  start();
  auto* fresh = static_cast<unsigned char*>(__vorxc::__vorx_realloc(old, 256, 32, 64));
  stop();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(rec.last, Call::Free);  // the old block was released after the copy
  for (int i = 0; i < 64; ++i) ASSERT_EQ(fresh[i], i);
  __vorxc::__vorx_dealloc(fresh, 64, 32);
}

TEST_F(SystemAllocator, ReallocWithinTheCAllocatorAlignmentUsesRealloc) {
  auto* p = static_cast<unsigned char*>(__vorxc::__vorx_alloc(16, 8));
  memcpy(p, "0123456789abcdef", 16);
  start();
  p = static_cast<unsigned char*>(__vorxc::__vorx_realloc(p, 16, 8, 4096));
  stop();
  EXPECT_EQ(rec.last, Call::Realloc);
  EXPECT_EQ(memcmp(p, "0123456789abcdef", 16), 0);
  __vorxc::__vorx_dealloc(p, 4096, 8);
}

TEST_F(SystemAllocator, FailedAlignedReallocLeavesTheOldBlockIntact) {
  auto* p = static_cast<unsigned char*>(__vorxc::__vorx_alloc(64, 64));
  memset(p, 0x5A, 64);
  // No allocator can satisfy a request this large.
  EXPECT_EQ(__vorxc::__vorx_realloc(p, 64, 64, SIZE_MAX / 2), nullptr);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0x5A);
  __vorxc::__vorx_dealloc(p, 64, 64);
}

// A null result would mean the old block is intact, so shrinking to nothing
// must hand back a live block (realloc(p, 0) would free p and return null).
TEST(SystemAllocatorShrink, ReallocToZeroReturnsALiveBlockAndReleasesTheOld) {
  const struct {
    int line;
    size_t old_size;
    size_t align;
  } cases[] = {{__LINE__, 16, 1}, {__LINE__, 16, 8}, {__LINE__, 64, 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    void* p = __vorxc::__vorx_alloc(c.old_size, c.align);
    ASSERT_NE(p, nullptr);
    memset(p, 0x77, c.old_size);
    void* q = __vorxc::__vorx_realloc(p, c.old_size, c.align, 0);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % c.align, 0u);
    __vorxc::__vorx_dealloc(q, 0, c.align);
  }
}

TEST_F(SystemAllocator, ReallocToZeroTakesTheCopyingPath) {
  void* p = __vorxc::__vorx_alloc(16, 1);
  start();
  void* q = __vorxc::__vorx_realloc(p, 16, 1, 0);
  stop();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(rec.last, Call::Free);  // after a fresh block, not realloc
  __vorxc::__vorx_dealloc(q, 0, 1);
}

}  // namespace
