# Install rules and the Debian package. Included from the top CMakeLists
# after the citemakr and cp437term targets exist.
include(GNUInstallDirs)

set(CITEMAKR_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/citemakr)
set(CITEMAKR_MAINTAINER "CiteMaker maintainers <citemakr@localhost>"
    CACHE STRING "Maintainer named in the Debian package")

install(TARGETS citemakr cp437term RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages go compressed, as Debian expects, when gzip is at hand.
find_program(CITEMAKR_GZIP gzip)
set(man_pages citemakr.1 cp437term.1 citemakr-reply.1)
if(CITEMAKR_GZIP)
  set(man_outputs "")
  foreach(page ${man_pages})
    set(out ${CMAKE_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CITEMAKR_GZIP} -9 -n -c ${CMAKE_SOURCE_DIR}/docs/${page} > ${out}
      DEPENDS ${CMAKE_SOURCE_DIR}/docs/${page}
      VERBATIM)
    list(APPEND man_outputs ${out})
  endforeach()
  add_custom_target(citemakr_man ALL DEPENDS ${man_outputs})
  install(FILES ${man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  list(TRANSFORM man_pages PREPEND ${CMAKE_SOURCE_DIR}/docs/)
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/docs/bbs-setup.md ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CITEMAKR_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CITEMAKR_DOC_DIR}/examples)

# citemakr-reply, the wrapper a BBS host runs as its message editor, the
# guide for each host and the per-system script Magicka needs.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/tools/citemakr-reply/citemakr-reply
        DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/tools/citemakr-reply/magicka-editor.sh
        DESTINATION ${CITEMAKR_DOC_DIR}/examples)
install(FILES ${CMAKE_SOURCE_DIR}/docs/hosts/synchronet.md ${CMAKE_SOURCE_DIR}/docs/hosts/wwiv5.md
              ${CMAKE_SOURCE_DIR}/docs/hosts/magicka.md
        DESTINATION ${CITEMAKR_DOC_DIR}/hosts)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME citemakr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${CITEMAKR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "message quoter for bulletin-board systems")
set(CPACK_PACKAGE_DESCRIPTION
    "CiteMaker quotes the message a BBS caller is replying to: it shows the\n"
    "caller a menu of ten framed quoting styles over ANSI escape sequences\n"
    "(code page 437, 80x25), re-flows the message to 64 columns and writes\n"
    "the quote file for the message editor. After the editor, check mode\n"
    "deletes a quote the caller left unchanged. Includes cp437term, which\n"
    "shows code page 437 screens on a UTF-8 terminal.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CITEMAKR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(CITEMAKR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(CITEMAKR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
include(CPack)
