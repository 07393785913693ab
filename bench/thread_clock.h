#pragma once

// Seconds of processor time this thread has used. Side-by-side benchmarks time their slices
// with it, so that a busy machine taking the processor away mid-slice does not count.
double thread_seconds();
