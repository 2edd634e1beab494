# The client's core: launch parameters, keys, records, messages and the request
# table are portable; the ini settings use the Windows profile functions.
list(APPEND CLIENT_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LaunchParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameSettingsUrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProxySettingsDefaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableRoster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameMessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RequestTable.cpp
)
list(APPEND CLIENT_WINDOWS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GameKeysIni.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProxySettings.cpp
)
