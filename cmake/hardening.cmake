# The hardening Debian builds its packages with, as `dpkg-buildflags` gives it with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all on Debian 12: the stack protector, format-string
# checks, fortified libc calls (_FORTIFY_SOURCE, which needs optimisation), and a
# read-only relocation table bound at start-up (relro, bindnow). PIE is the compiler's
# default there. Only in the optimised builds (the Release build and the package made
# from it): the Debug build with the sanitizers stays as it is, and _FORTIFY_SOURCE does
# not mix with them or with the fuzz build.
option(VARDEK_HARDENING "Build the optimised configurations with Debian's hardening flags" ON)
if(VARDEK_HARDENING AND NOT VARDEK_SANITIZE AND NOT VARDEK_FUZZ)
  set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options("$<${optimised}:-fstack-protector-strong;-Wformat;-Werror=format-security>")
  add_compile_definitions("$<${optimised}:_FORTIFY_SOURCE=2>")
  add_link_options("$<${optimised}:LINKER:-z,relro;LINKER:-z,now>")
endif()
