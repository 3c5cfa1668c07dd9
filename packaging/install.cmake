# Install rules and the Debian package. Included from the top CMakeLists
# after the citemakr and cp437term targets exist.
include(GNUInstallDirs)

set(CITEMAKR_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/citemakr)
set(CITEMAKR_MAINTAINER "CiteMaker developers <citemakr@citemakr.org>"
    CACHE STRING "Maintainer named in the Debian package")

# The compiled programs, and the manual pages (docs/NAME.1) of everything
# installed into bin: a program or script installed there adds its page to
# the second list (lintian, in the package test, names one that lacks it).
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

# Manual pages and the changelog go compressed, as Debian expects, when
# gzip is at hand.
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
citemakr_install_gzipped(${CMAKE_SOURCE_DIR}/packaging/changelog changelog ${CITEMAKR_DOC_DIR})
if(gzipped_outputs)
  add_custom_target(citemakr_gzipped ALL DEPENDS ${gzipped_outputs})
endif()

# The copyright file in Debian's machine-readable form, made from LICENSE:
# its copyright line, then the licence text indented, a lone dot for an
# empty line.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${license}")
set(CITEMAKR_COPYRIGHT ${CMAKE_MATCH_1})
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" license_body "${license}")
string(STRIP "${license_body}" license_body)
string(REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REPLACE "\n" "\n " license_body " ${license_body}")
set(CITEMAKR_LICENSE_BODY "${license_body}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)

# The README's pictures go with it, at the same place relative to it.
install(FILES ${CMAKE_SOURCE_DIR}/docs/bbs-setup.md ${CMAKE_SOURCE_DIR}/README.md
              ${CMAKE_BINARY_DIR}/packaging/copyright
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
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CITEMAKR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_CITEMAKR_LINTIAN_OVERRIDES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides)
set(CPACK_INSTALL_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/package-only.cmake)
# The shared configuration is the sysop's: an upgrade keeps their changes.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/conffiles)
find_program(CITEMAKR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(CITEMAKR_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libutf8proc2")
endif()
include(CPack)

# The package is checked where its flags are those it ships with.
if(CITEMAKR_TESTS AND CITEMAKR_HARDEN AND NOT CITEMAKR_SANITIZE)
  set(check_package ${CMAKE_SOURCE_DIR}/packaging/check-package.sh ${CMAKE_BINARY_DIR})
  add_test(NAME Package.LintianReportsNothing COMMAND ${check_package} lintian)
  add_test(NAME Package.InstalledDocumentLinksResolve COMMAND ${check_package} links)
  add_test(NAME Package.SharedConfigurationIsAConffileTheWrapperNames COMMAND ${check_package} config)
  set_tests_properties(Package.LintianReportsNothing Package.InstalledDocumentLinksResolve
                       Package.SharedConfigurationIsAConffileTheWrapperNames
                       PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
