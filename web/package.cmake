# Installing the web build: the site folder as it is, ready for a static
# host, and cpack's ZIP of it (korean-console-programs-VERSION-web.zip).
install(DIRECTORY ${CMAKE_BINARY_DIR}/site/ DESTINATION .)

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-web)
include(CPack)
