# What `cmake --install` puts where (GNUInstallDirs; DESTDIR and CMAKE_INSTALL_PREFIX are
# honoured), and the Debian package made from the same rules (cmake/debian_package.cmake).
# docs/packaging.md tells how to use them.
include(GNUInstallDirs)

install(TARGETS vardek vardek-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compiler's version notes, as Debian's
# dh_strip does: nothing reads them.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program vardek vardek-sim)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
")

# Manual pages and the changelog are installed gzipped (as Debian requires) when gzip is
# there; -n keeps the name and time stamp out, so the package is reproducible.
find_program(VARDEK_GZIP gzip)
mark_as_advanced(VARDEK_GZIP)
set(vardek_generated_docs)

# Sets `installed` to the file to install for the generated `file`: its gzipped copy,
# made at build time, where gzip is there.
function(vardek_compressed file installed)
  if(VARDEK_GZIP)
    add_custom_command(OUTPUT ${file}.gz
                       COMMAND ${VARDEK_GZIP} -9 -n -k -f ${file}
                       DEPENDS ${file}
                       COMMENT "Compressing ${file}")
    set(${installed} ${file}.gz PARENT_SCOPE)
  else()
    set(${installed} ${file} PARENT_SCOPE)
  endif()
endfunction()

# The pages are configured with the version and the copyright line.
foreach(page vardek.1 vardek-sim.1)
  set(page_file ${CMAKE_CURRENT_BINARY_DIR}/man/${page})
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.in ${page_file} @ONLY)
  vardek_compressed(${page_file} page_installed)
  list(APPEND vardek_generated_docs ${page_installed})
  install(FILES ${page_installed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
set(VARDEK_MAN_PAGES ${CMAKE_CURRENT_BINARY_DIR}/man/vardek.1
                     ${CMAKE_CURRENT_BINARY_DIR}/man/vardek-sim.1)

# The contact named in the package and its copyright file. The project has no address of
# its own yet: the default is a placeholder in a domain kept for examples.
set(VARDEK_PACKAGE_MAINTAINER "The vardek developers <vardek@example.org>" CACHE STRING
    "Maintainer of the Debian package, as Name <address>")

# The changelog, and the licence in Debian's machine-readable copyright format, built
# from LICENSE so that its text exists once.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog
               ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog COPYONLY)
vardek_compressed(${CMAKE_CURRENT_BINARY_DIR}/doc/changelog changelog_installed)
list(APPEND vardek_generated_docs ${changelog_installed})
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "^.*\n(Permission )" "\\1" license_text "${license_text}")
string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " VARDEK_LICENSE_PARAGRAPH " ${license_text}")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright.in
               ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright @ONLY)

# The README and the documents it names, under the same paths in the doc folder so that
# its references hold there too; gzipped like the changelog, as Debian wants the files
# there over 4 kB (all of them, so that what is installed does not follow their sizes).
file(GLOB named_docs RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/docs/*.md)
foreach(doc README.md ${named_docs} tests/e2e/README.md bench/README.md)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${doc} ${CMAKE_CURRENT_BINARY_DIR}/doc/${doc} COPYONLY)
  vardek_compressed(${CMAKE_CURRENT_BINARY_DIR}/doc/${doc} doc_installed)
  list(APPEND vardek_generated_docs ${doc_installed})
  get_filename_component(doc_dir ${doc} DIRECTORY)
  install(FILES ${doc_installed} DESTINATION ${CMAKE_INSTALL_DOCDIR}/${doc_dir})
endforeach()

add_custom_target(vardek_docs ALL DEPENDS ${vardek_generated_docs})

install(FILES LICENSE ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright ${changelog_installed}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/DEK.VAR DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# The national plans' table, which the program carries built in, for reading and for other
# tools (docs/tones.md).
install(FILES data/plans.csv DESTINATION ${CMAKE_INSTALL_DATADIR}/vardek)

# Bash completion: bash-completion's own completionsdir (from pkg-config), taken relative
# to its prefix so that it lands under ours; without its pkg-config file, the folder
# bash-completion loads completions from under any prefix in XDG_DATA_DIRS,
# share/bash-completion/completions (datadir).
set(VARDEK_BASH_COMPLETION_DIR "" CACHE PATH
    "Where the bash completion is installed (empty: found through pkg-config)")
set(VARDEK_COMPLETION_INSTALL_DIR "${VARDEK_BASH_COMPLETION_DIR}")
if(NOT VARDEK_COMPLETION_INSTALL_DIR)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_get_variable(bash_completion_dir bash-completion completionsdir)
    pkg_get_variable(bash_completion_prefix bash-completion prefix)
  endif()
  if(bash_completion_dir AND bash_completion_prefix)
    string(REGEX REPLACE "^${bash_completion_prefix}/" "" VARDEK_COMPLETION_INSTALL_DIR "${bash_completion_dir}")
  else()
    set(VARDEK_COMPLETION_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  endif()
endif()
message(STATUS "Bash completion goes to ${VARDEK_COMPLETION_INSTALL_DIR}")
install(FILES completion/vardek.bash DESTINATION ${VARDEK_COMPLETION_INSTALL_DIR} RENAME vardek)
# bash-completion loads a command's completion from the file of its name: vardek-sim's
# is in the same file.
if(IS_ABSOLUTE "${VARDEK_COMPLETION_INSTALL_DIR}")
  set(completion_link "\$ENV{DESTDIR}${VARDEK_COMPLETION_INSTALL_DIR}/vardek-sim")
else()
  set(completion_link "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VARDEK_COMPLETION_INSTALL_DIR}/vardek-sim")
endif()
install(CODE "
  message(STATUS \"Installing: ${completion_link}\")
  file(CREATE_LINK vardek \"${completion_link}\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"${completion_link}\")
")

include(${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)
