# The hardening Debian builds its packages with (dpkg-buildflags' "hardening=+all"): checked
# buffer functions, stack protectors, a read-only relocation table bound at start, and a
# position-independent program. For every build of this machine but the instrumented ones,
# where the sanitizers and the fuzzer do the checking; the Windows builds take mingw-w64's own
# defaults (ASLR and DEP).
include(CheckPIESupported)

set(injgen_harden_default ON)
if(WIN32 OR INJGEN_SANITIZE OR INJGEN_BUILD_FUZZ)
  set(injgen_harden_default OFF)
endif()
option(INJGEN_HARDEN "Build with Debian's hardening flags" ${injgen_harden_default})

if(INJGEN_HARDEN)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # _FORTIFY_SOURCE needs optimisation; a Debug build would only be warned about it.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
    add_compile_options(-fcf-protection)
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
