#pragma once
// Marks a unit's hot loop to be built twice, for the baseline x86-64 and for AVX2 (twice as
// wide vectors, three-operand instructions), the loader choosing one at start for the
// processor it runs on. AVX2 on its own never fuses a multiply with an add, and a vector lane
// rounds as the scalar operation does, so both copies give the same sound to the bit.
// ThreadSanitizer cannot run the loader's choosers (they run before it starts), so its builds
// keep the one copy. QS_HAVE_WIDE_VECTORS says whether the two copies are built: a loop whose
// best form differs between them can then ask the processor which copy it is running in.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_THREAD__)
#define QS_WIDE_VECTORS __attribute__((target_clones("avx2", "default"), flatten))
#define QS_HAVE_WIDE_VECTORS 1
#else
#define QS_WIDE_VECTORS
#define QS_HAVE_WIDE_VECTORS 0
#endif
