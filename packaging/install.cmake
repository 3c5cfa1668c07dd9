# Install rules (the Debian package in debian/ installs through them).
# Included from the top CMakeLists after the citemakr and cp437term targets
# exist.
include(GNUInstallDirs)

set(CITEMAKR_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/citemakr)

# The compiled programs, and the manual pages (docs/NAME.1) of everything
# installed into bin: a program or script installed there adds its page to
# the second list (lintian, in packaging/check-debian.sh, names one that
# lacks it).
set(CITEMAKR_PROGRAMS citemakr cp437term)
set(CITEMAKR_MAN_PAGES citemakr.1 cp437term.1 citemakr-reply.1)

install(TARGETS ${CITEMAKR_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cmake --install --strip, and the package) also drops
# the compiler's notes, as Debian's own stripping does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program ${CITEMAKR_PROGRAMS})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# Manual pages go compressed, as Debian expects, when gzip is at hand.
find_program(CITEMAKR_GZIP gzip)
set(gzipped_outputs "")
function(citemakr_install_gzipped source name destination)
  if(CITEMAKR_GZIP)
    set(out ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
      COMMAND ${CITEMAKR_GZIP} -9 -n -c ${source} > ${out}
      DEPENDS ${source}
      VERBATIM)
    install(FILES ${out} DESTINATION ${destination})
    set(gzipped_outputs ${gzipped_outputs} ${out} PARENT_SCOPE)
  else()
    install(FILES ${source} DESTINATION ${destination} RENAME ${name})
  endif()
endfunction()
foreach(page ${CITEMAKR_MAN_PAGES})
  citemakr_install_gzipped(${CMAKE_SOURCE_DIR}/docs/${page} ${page} ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
if(gzipped_outputs)
  add_custom_target(citemakr_gzipped ALL DEPENDS ${gzipped_outputs})
endif()

# The README's pictures go with it, at the same place relative to it.
install(FILES ${CMAKE_SOURCE_DIR}/docs/bbs-setup.md ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CITEMAKR_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/screens/ DESTINATION ${CITEMAKR_DOC_DIR}/docs/screens
        FILES_MATCHING PATTERN "*.png")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CITEMAKR_DOC_DIR}/examples)

# citemakr-reply, the wrapper a BBS host runs as its message editor, the
# guide for each host and the per-system script Magicka needs.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/tools/citemakr-reply/citemakr-reply
        DESTINATION ${CMAKE_INSTALL_BINDIR})

# The example configuration as the shared one that citemakr-reply names
# with --config for a node without its own: in the install's configuration
# folder, /etc/citemakr for an install into /usr (the package), else
# PREFIX/etc/citemakr; the installed wrapper is told which. Decided when the
# install runs, as the prefix may be given only then.
install(CODE "
  if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr/?$\")
    set(citemakr_etc /etc/citemakr)
  else()
    set(citemakr_etc \"\${CMAKE_INSTALL_PREFIX}/etc/citemakr\")
  endif()
  file(INSTALL \"${CMAKE_SOURCE_DIR}/examples/CITEMAKR.CFG\" DESTINATION \"\${citemakr_etc}\")
  set(wrapper \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/citemakr-reply\")
  file(READ \"\${wrapper}\" text)
  string(REPLACE \"'\" \"'\\\\''\" quoted \"\${citemakr_etc}\")
  string(REPLACE \"\nconfigFolder=/etc/citemakr\n\" \"\nconfigFolder='\${quoted}'\n\" text \"\${text}\")
  file(WRITE \"\${wrapper}\" \"\${text}\")")
install(PROGRAMS ${CMAKE_SOURCE_DIR}/tools/citemakr-reply/magicka-editor.sh
        DESTINATION ${CITEMAKR_DOC_DIR}/examples)
install(FILES ${CMAKE_SOURCE_DIR}/docs/hosts/synchronet.md ${CMAKE_SOURCE_DIR}/docs/hosts/wwiv5.md
              ${CMAKE_SOURCE_DIR}/docs/hosts/magicka.md
        DESTINATION ${CITEMAKR_DOC_DIR}/hosts)
