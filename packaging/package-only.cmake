# Files that belong to the Debian package only, not to a plain install:
# CPack runs this while it stages the package.
file(INSTALL ${CPACK_CITEMAKR_LINTIAN_OVERRIDES}
     DESTINATION ${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian/overrides
     RENAME citemakr)
