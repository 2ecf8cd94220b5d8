# The program's product settings and its desktop integration.

# The addresses Product > Home Page, Product > Make a Donation and the Information box's
# "Check for Updates ..." open. Only http, https and mailto addresses are ever opened.
set(KELTO_HOME_PAGE_ADDRESS "https://orvane.example/kelto-solitaire/"
    CACHE STRING "Address of the product home page")
set(KELTO_DONATION_PAGE_ADDRESS "https://orvane.example/kelto-solitaire/donate/"
    CACHE STRING "Address of the donation page")
foreach(address KELTO_HOME_PAGE_ADDRESS KELTO_DONATION_PAGE_ADDRESS)
  if(NOT ${address} MATCHES "^(https?://|mailto:)[^\"\\\\]+$")
    message(FATAL_ERROR "${address} must be an http, https or mailto address without quotes "
                        "or backslashes: '${${address}}'")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/product_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/product_settings.h @ONLY)

# Desktop integration: the menu entry and the program icon in the standard places under the
# prefix (freedesktop.org menu and icon theme layouts).
install(FILES ${CMAKE_SOURCE_DIR}/resources/kelto-solitaire.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
file(GLOB kelto_icon_files ${CMAKE_SOURCE_DIR}/resources/icons/mainicon-*.png)
foreach(icon ${kelto_icon_files})
  get_filename_component(icon_name ${icon} NAME_WE)
  string(REGEX REPLACE "^mainicon-" "" icon_size ${icon_name})
  install(FILES ${icon}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${icon_size}x${icon_size}/apps
          RENAME kelto-solitaire.png)
endforeach()
