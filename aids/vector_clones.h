// Marks a row loop to be compiled twice on x86-64, for AVX2 and for any x86-64 processor; the
// one the processor supports is chosen when the program loads.
#pragma once

#if defined(__x86_64__)
#define AIDS_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define AIDS_VECTOR_CLONES
#endif
