// The timing of a build without its report: no processor-usage sample is
// taken, every figure is 0.0 and no summary is printed, so that such a run
// does nothing but check.  A sample record is never read.

#include "timing.h"

void sample(rusage *)
{
}

double calculate(const rusage *, const rusage *)
{
    return 0.0;
}

void print_summary(int64_t, unsigned int, int64_t, double, double, double,
                   double)
{
}
