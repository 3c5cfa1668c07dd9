# The distribution's hardening flags (those Debian's dpkg-buildflags gives)
# for every optimised build, so the tests run what the package ships. A
# sanitizer or fuzzing build has instrumentation of its own, and a debug
# build cannot fortify without optimisation. A distribution that passes its
# own _FORTIFY_SOURCE keeps it.
option(CITEMAKR_HARDEN "Build with the distribution's hardening flags" ON)
if(CITEMAKR_HARDEN AND NOT CITEMAKR_SANITIZE AND NOT CITEMAKR_FUZZ)
  add_compile_options(-fstack-protector-strong -fPIE)
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  endif()
  add_link_options(-pie -Wl,-z,relro -Wl,-z,now)
endif()
