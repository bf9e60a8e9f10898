// The bare polynomial that bench_temperature sets beside each temperature conversion.
#pragma once

namespace bench {

// Replaces each of the n values by a degree-9 polynomial of it, evaluated by Horner's rule in
// double precision; 1.
int Horner(float* v, int n);

} // namespace bench
