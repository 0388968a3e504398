#!/usr/bin/env bash
# Fails when an object or archive calls a C or C++ library function whose result depends on the
# process's locale. The calculation core must give the same digits whatever locale the program
# runs under, so it formats and reads numbers itself.
#   scripts/check-locale-free.sh FILE...
set -euo pipefail

# C functions, by exact name (with the fortified and ISO C variants glibc links to).
c_functions=(
    # printf and scanf families
    printf fprintf sprintf snprintf dprintf asprintf vprintf vfprintf vsprintf vsnprintf vdprintf vasprintf
    __printf_chk __fprintf_chk __sprintf_chk __snprintf_chk __vprintf_chk __vfprintf_chk __vsprintf_chk
    __vsnprintf_chk __asprintf_chk __vasprintf_chk __dprintf_chk
    scanf fscanf sscanf vscanf vfscanf vsscanf __isoc99_scanf __isoc99_fscanf __isoc99_sscanf
    __isoc99_vscanf __isoc99_vfscanf __isoc99_vsscanf __isoc23_scanf __isoc23_fscanf __isoc23_sscanf
    __isoc23_vscanf __isoc23_vfscanf __isoc23_vsscanf
    swprintf vswprintf wprintf fwprintf swscanf wscanf fwscanf
    # text to number
    strtod strtof strtold strtol strtoll strtoul strtoull strtoimax strtoumax strtoq strtouq
    strtod_l strtof_l strtold_l strtol_l strtoll_l strtoul_l strtoull_l __strtod_l __strtof_l __strtold_l
    __isoc23_strtol __isoc23_strtoll __isoc23_strtoul __isoc23_strtoull __isoc23_strtoimax __isoc23_strtoumax
    wcstod wcstof wcstold wcstol wcstoll wcstoul wcstoull
    atof atoi atol atoll
    # the locale itself and what reads it
    setlocale localeconv newlocale uselocale duplocale freelocale nl_langinfo nl_langinfo_l
    strfmon strftime strcoll strxfrm
    isalnum isalpha isblank iscntrl isdigit isgraph islower isprint ispunct isspace isupper isxdigit
    tolower toupper __ctype_b_loc __ctype_tolower_loc __ctype_toupper_loc
)
# C++ library symbols, by prefix of the mangled name: std::locale, the stream classes and the
# number facets behind them.
cxx_prefixes=(
    _ZNSt6locale _ZNKSt6locale
    _ZNSo _ZNSi _ZNSd _ZSt4cout _ZSt4cerr _ZSt4clog _ZSt3cin
    _ZNSt8ios_base _ZNSt9basic_ios _ZNKSt9basic_ios
    _ZNSt7__cxx1119basic_ostringstream _ZNSt7__cxx1119basic_istringstream _ZNSt7__cxx1118basic_stringstream
    _ZNSt19basic_ostringstream _ZNSt19basic_istringstream _ZNSt18basic_stringstream
    _ZNSt14basic_ofstream _ZNSt14basic_ifstream _ZNSt13basic_fstream
    _ZNKSt7num_put _ZNKSt7num_get _ZNSt7num_put _ZNSt7num_get _ZNKSt10moneypunct _ZNKSt8numpunct
)

[ $# -gt 0 ] || { echo "usage: $0 FILE..." >&2; exit 2; }
command -v nm >/dev/null || { echo "check-locale-free: nm is missing (binutils)" >&2; exit 2; }

pattern="^($(IFS='|'; echo "${c_functions[*]}"))(@.*)?\$"
prefix_pattern="^($(IFS='|'; echo "${cxx_prefixes[*]}"))"
status=0
for file in "$@"; do
    # Undefined symbols only: what the file calls, not what it defines.
    found=$(nm -u --format=just-symbols "$file" 2>/dev/null | sort -u | grep -E "$pattern|$prefix_pattern" || true)
    if [ -n "$found" ]; then
        echo "check-locale-free: $file calls locale-dependent library functions:" >&2
        echo "$found" | sed 's/^/    /' >&2
        status=1
    fi
done
exit $status
