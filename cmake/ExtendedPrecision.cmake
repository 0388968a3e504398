# The calculation core reproduces a 6-byte working real with 80-bit intermediate arithmetic.
# That is exact only where long double is the x87 80-bit format (x86 and x86-64 with GCC or Clang).
# Elsewhere the build goes on with the widest type the platform has, and says so.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64, \"not x87 extended\");
int main() { return 0; }" VELTRIX_HAS_X87_EXTENDED)
if(NOT VELTRIX_HAS_X87_EXTENDED)
    message(WARNING
        "long double is not the 80-bit extended format on this platform. The calculation core will use "
        "the widest floating point type available; shown digits may differ from the working-precision "
        "model at exact rounding ties.")
endif()
